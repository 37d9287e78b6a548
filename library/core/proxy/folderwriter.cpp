/*
 * Fills a caller's folder message with new-record defaults during construction: null ids, empty
 * texts, zero properties, the clock's time as creation date, and descriptor defaults chosen by the
 * initialization.
 */
#include "folderwriter.h"

#include "clock.h"
#include "dbid.h"
#include "dbtimestamp.h"
#include "securitydescriptorwriter.h"

FolderWriter::FolderWriter(brel::data::Folder& folder, Initialization initialization)
    : m_folder(folder)
{
    // With NoDefaults the folder is left exactly as the caller passed it, and no descriptor is
    // created.
    if (initialization == Initialization::NoDefaults) {
        return;
    }
    const std::string now = DbTimestamp(utils::Clock::universalTime()).toDbString();
    brel::data::SecurityDescriptor& descriptor = *m_folder.mutable_folder_security_descriptor();
    m_folder.set_folder_id(DbId::m_NullId);
    m_folder.set_folder_user_id(DbId::m_NullId);
    m_folder.set_folder_parent_id(DbId::m_NullId);
    m_folder.set_folder_name("");
    m_folder.set_folder_description("");
    m_folder.set_folder_properties(0);
    m_folder.set_folder_creation_date(now);
    // The writer is built only for its effect on the descriptor.
    const SecurityDescriptorWriter defaults(descriptor, initialization);
    // This must come after the descriptor defaults above, because it overwrites their active and
    // permission words for OpenDefaults.
    if (initialization == Initialization::OpenDefaults) {
        descriptor.set_active(0xfffff);
        descriptor.set_permissions(0x7f);
    }
}
