#pragma once

#include "abstractservicerouter.h"

class ServiceRouter : public AbstractServiceRouter {
    Q_OBJECT

public:
    explicit ServiceRouter(QObject* parent = nullptr) : AbstractServiceRouter(parent) {}
};
