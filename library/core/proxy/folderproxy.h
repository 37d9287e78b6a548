/*
 * Gives folder code the shared initialization choices under one name.
 */
#pragma once

#include "activebits.h"
#include "proxy.h"

class FolderProxy : public Proxy
{
public:
    using Initialization = proxybits::Initialization;

    ~FolderProxy() override = default;
};
