#pragma once

#include "securitydescriptor3.pb.h"
#include "securitydescriptorproxy.h"

// Fills a new security descriptor with the defaults of an initialization
// kind; it has no other operation.
class SecurityDescriptorWriter : public SecurityDescriptorProxy
{
public:
    SecurityDescriptorWriter(brel::data::SecurityDescriptor& descriptor, Initialization initialization);
    ~SecurityDescriptorWriter() override = default;

private:
    brel::data::SecurityDescriptor& m_descriptor;
};
