/*
 * Concrete service hub connector type, adding only a parent-taking constructor.
 */
#pragma once

#include "abstractserviceconnector.h"

class ServiceConnector : public AbstractServiceConnector {
    Q_OBJECT

public:
    explicit ServiceConnector(QObject* parent = nullptr) : AbstractServiceConnector(parent) {}
};
