/*
 * Concrete system connector whose only code passes the parent to AbstractSystemConnector.
 */
#pragma once

#include "abstractsystemconnector.h"

class SystemConnector : public AbstractSystemConnector {
    Q_OBJECT

public:
    explicit SystemConnector(QObject* parent = nullptr) : AbstractSystemConnector(parent) {}
};
