/*
 * An empty Connector subtype whose constructor only passes the parent on.
 */
#pragma once

#include "connector.h"

class AbstractSystemRouter : public Connector {
    Q_OBJECT

public:
    explicit AbstractSystemRouter(QObject* parent = nullptr) : Connector(parent) {}
};
