/*
 * Gives security descriptors value equality by flattening each side into a tuple of its ten fields
 * and comparing the tuples element by element; != is the negation of ==.
 */
#include "securitydescriptorproxy.h"

#include <tuple>

namespace {

// A field added to the descriptor must also be added here, or equality will ignore it.
auto Values(brel::data::SecurityDescriptor const& sd)
{
    // Unset proto3 oneof members read as 0 or "", which is the equality wanted.
    return std::make_tuple(sd.active(), sd.active_region(), sd.active_from(), sd.active_to(), sd.audits(),
                           sd.password(), sd.permissions(), sd.session_duration(), sd.expiration_date(),
                           sd.expiration_action());
}

} // namespace

bool operator==(brel::data::SecurityDescriptor const& lhs, brel::data::SecurityDescriptor const& rhs)
{
    return Values(lhs) == Values(rhs);
}

bool operator!=(brel::data::SecurityDescriptor const& lhs, brel::data::SecurityDescriptor const& rhs)
{
    return !(lhs == rhs);
}
