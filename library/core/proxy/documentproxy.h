/*
 * Shared base of document readers and writers, exposing the initialization kind.
 */
#pragma once

#include "activebits.h"
#include "proxy.h"

class DocumentProxy : public Proxy
{
public:
    using Initialization = proxybits::Initialization;

    ~DocumentProxy() override = default;
};
