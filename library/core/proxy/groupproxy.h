#pragma once

#include "proxy.h"

class GroupProxy : public Proxy
{
public:
    // No bit of "group_properties" has a meaning yet.
    enum Property : unsigned {
        PropertyNone = 0
    };

    ~GroupProxy() override = default;
};
