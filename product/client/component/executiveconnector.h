/*
 * Gives the executive hub its concrete connector type, adding only a constructor.
 */
#pragma once

#include "abstractexecutiveconnector.h"

class ExecutiveConnector : public AbstractExecutiveConnector {
    Q_OBJECT

public:
    explicit ExecutiveConnector(QObject* parent = nullptr) : AbstractExecutiveConnector(parent) {}
};
