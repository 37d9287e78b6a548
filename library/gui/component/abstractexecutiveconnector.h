/*
 * An empty Connector subtype whose constructor only passes the parent on.
 */
#pragma once

#include "connector.h"

class AbstractExecutiveConnector : public Connector {
    Q_OBJECT

public:
    explicit AbstractExecutiveConnector(QObject* parent = nullptr) : Connector(parent) {}
};
