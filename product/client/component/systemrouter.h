/*
 * Concrete system router whose only code passes the parent to AbstractSystemRouter.
 */
#pragma once

#include "abstractsystemrouter.h"

class SystemRouter : public AbstractSystemRouter {
    Q_OBJECT

public:
    explicit SystemRouter(QObject* parent = nullptr) : AbstractSystemRouter(parent) {}
};
