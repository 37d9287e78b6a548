/*
 * Puts a descriptor into a starting state chosen by the initialization kind. Unless the kind is
 * NoDefaults, it resets every field. For OpenDefaults the expiration date is the maximum
 * timestamp, and for ClosedDefaults it is the minimum.
 */
#include "securitydescriptorwriter.h"

#include "dbtimestamp.h"

SecurityDescriptorWriter::SecurityDescriptorWriter(brel::data::SecurityDescriptor& descriptor,
                                                   Initialization initialization)
    : m_descriptor(descriptor)
{
    // NoDefaults leaves the bound descriptor exactly as the caller passed it.
    if (initialization == Initialization::NoDefaults) {
        return;
    }
    m_descriptor.set_active(0);
    m_descriptor.set_active_region("");
    // Equal from and to: no restriction of the hours.
    m_descriptor.set_active_from("00:00:00");
    m_descriptor.set_active_to("00:00:00");
    m_descriptor.set_audits(0);
    m_descriptor.set_password("");
    m_descriptor.set_permissions(0);
    m_descriptor.set_session_duration(0);
    m_descriptor.set_expiration_action(0);
    if (initialization == Initialization::OpenDefaults) {
        // The marker text goes through DbTimestamp, so the stored date is in the database text
        // form; any kind other than these two leaves the expiration date as it was.
        m_descriptor.set_expiration_date(DbTimestamp(std::string(DbTimestamp::m_MaxTimestamp)).toDbString());
    } else if (initialization == Initialization::ClosedDefaults) {
        m_descriptor.set_expiration_date(DbTimestamp(std::string(DbTimestamp::m_MinTimestamp)).toDbString());
    }
}
