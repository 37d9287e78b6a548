/*
 * An empty Connector subtype whose constructor only passes the parent on.
 */
#pragma once

#include "connector.h"

class AbstractServiceRouter : public Connector {
    Q_OBJECT

public:
    explicit AbstractServiceRouter(QObject* parent = nullptr) : Connector(parent) {}
};
