/*
 * An empty Connector subtype whose constructor only passes the parent on.
 */
#pragma once

#include "connector.h"

class AbstractSystemConnector : public Connector {
    Q_OBJECT

public:
    explicit AbstractSystemConnector(QObject* parent = nullptr) : Connector(parent) {}
};
