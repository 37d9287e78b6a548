#pragma once

#include <QMetaType>

#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "folder3.pb.h"
#include "folderkey3.pb.h"
#include "group3.pb.h"
#include "groupkey3.pb.h"
#include "message3.pb.h"
#include "messagefolder3.pb.h"
#include "securitydescriptor3.pb.h"
#include "user3.pb.h"
#include "usergroup3.pb.h"

// Item views carry these records by value as item data, and signals pass
// them as arguments; both need them known to the meta-type system under
// their qualified names.
Q_DECLARE_METATYPE(brel::data::Document)
Q_DECLARE_METATYPE(brel::data::DocumentKey)
Q_DECLARE_METATYPE(brel::data::Folder)
Q_DECLARE_METATYPE(brel::data::FolderKey)
Q_DECLARE_METATYPE(brel::data::Group)
Q_DECLARE_METATYPE(brel::data::GroupKey)
Q_DECLARE_METATYPE(brel::data::Message)
Q_DECLARE_METATYPE(brel::data::MessageFolder)
Q_DECLARE_METATYPE(brel::data::SecurityDescriptor)
Q_DECLARE_METATYPE(brel::data::User)
Q_DECLARE_METATYPE(brel::data::UserGroup)

namespace brel::data {

// Registers the eleven item-data records; start-up calls it once before any
// window is built. Calling it again is harmless.
void RegisterRecordMetaTypes();

}  // namespace brel::data
