#pragma once

#include "activebits.h"
#include "proxy.h"
#include "securitydescriptor3.pb.h"

class SecurityDescriptorProxy : public Proxy
{
public:
    using Initialization = proxybits::Initialization;

    ~SecurityDescriptorProxy() override = default;
};

// Absent fields count as 0 or "", so presence alone never makes two differ.
bool operator==(brel::data::SecurityDescriptor const& lhs, brel::data::SecurityDescriptor const& rhs);
bool operator!=(brel::data::SecurityDescriptor const& lhs, brel::data::SecurityDescriptor const& rhs);
