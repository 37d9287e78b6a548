/*
 * Registers at run time, one qRegisterMetaType call per type, the eleven record types that the
 * header declares as meta types.
 */
#include "recordmetatypes.h"

namespace brel::data {

void RegisterRecordMetaTypes()
{
    qRegisterMetaType<User>();
    qRegisterMetaType<Folder>();
    qRegisterMetaType<Document>();
    qRegisterMetaType<GroupKey>();
    qRegisterMetaType<FolderKey>();
    qRegisterMetaType<DocumentKey>();
    qRegisterMetaType<SecurityDescriptor>();
    qRegisterMetaType<Message>();
    qRegisterMetaType<MessageFolder>();
    qRegisterMetaType<Group>();
    qRegisterMetaType<UserGroup>();
}

}  // namespace brel::data
