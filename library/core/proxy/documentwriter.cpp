/*
 * Fills a new document with default values on construction, unless the initialization kind asks
 * for none.
 */
#include "documentwriter.h"

#include "clock.h"
#include "dbid.h"
#include "dbtimestamp.h"
#include "securitydescriptorwriter.h"

DocumentWriter::DocumentWriter(brel::data::Document& document, Initialization initialization)
    : m_document(document)
{
    // NoDefaults leaves the record untouched and does not even create a descriptor.
    if (initialization == Initialization::NoDefaults) {
        return;
    }
    // One reading of the clock serves both dates, so a fresh document's creation and modification
    // dates are equal.
    const std::string now = DbTimestamp(utils::Clock::universalTime()).toDbString();
    brel::data::SecurityDescriptor& descriptor = *m_document.mutable_document_security_descriptor();
    m_document.set_document_id(DbId::m_NullId);
    m_document.set_document_user_id(DbId::m_NullId);
    m_document.set_document_folder_id(DbId::m_NullId);
    m_document.set_document_name("");
    m_document.set_document_description("");
    m_document.set_document_body("");
    m_document.set_document_properties(0);
    m_document.set_document_creation_date(now);
    m_document.set_document_modification_date(now);
    m_document.set_document_body_format(0);
    // Built only for what its constructor writes into the descriptor for this initialization kind.
    const SecurityDescriptorWriter defaults(descriptor, initialization);
    if (initialization == Initialization::OpenDefaults) {
        // With OpenDefaults, the descriptor writer's active and permission words are then
        // overwritten with the low 20 and low 12 bits set.
        descriptor.set_active(0xfffff);
        descriptor.set_permissions(0xfff);
    }
}
