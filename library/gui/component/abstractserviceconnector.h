/*
 * An empty Connector subtype whose constructor only passes the parent on.
 */
#pragma once

#include "connector.h"

class AbstractServiceConnector : public Connector {
    Q_OBJECT

public:
    explicit AbstractServiceConnector(QObject* parent = nullptr) : Connector(parent) {}
};
