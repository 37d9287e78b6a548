/*
 * Sets one bit at a time in a security descriptor's active, permission and audit words by passing
 * the current word through the proxy's setBit and writing the result back whole. It also hands a
 * checked timestamp to a store callback supplied by the caller.
 */
#include "keydescriptorwriter.h"

#include "dbtimestamp.h"
#include "precondition.h"

namespace keydescriptor {

void SetActive(Proxy const& proxy, brel::data::SecurityDescriptor& descriptor, unsigned position, bool value)
{
    // The descriptor's getter supplies the current word and setBit returns the changed word, which
    // replaces the old one.
    descriptor.set_active(proxy.setBit(position, descriptor.active(), value));
}

void SetPermission(Proxy const& proxy, brel::data::SecurityDescriptor& descriptor, unsigned position, bool value)
{
    descriptor.set_permissions(proxy.setBit(position, descriptor.permissions(), value));
}

void SetAudit(Proxy const& proxy, brel::data::SecurityDescriptor& descriptor, unsigned position, bool value)
{
    descriptor.set_audits(proxy.setBit(position, descriptor.audits(), value));
}

bool StoreDbTimestamp(std::string const& text, std::function<void(std::string const&)> const& store)
{
    const DbTimestamp dbTimestamp(text);
    // Storing "" in place of a date the user typed would lose it silently.
    if (!TESSARIN_PRECONDITION(dbTimestamp.isValid())) {
        return false;
    }
    // The callback is reached only after the check, and gets the database form rather than the
    // typed text.
    store(dbTimestamp.toDbString());
    return true;
}

} // namespace keydescriptor
