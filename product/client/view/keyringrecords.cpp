#include "keyringrecords.h"

#include "documentkeyreader.h"
#include "documentkeywriter.h"
#include "folderkeyreader.h"
#include "folderkeywriter.h"
#include "securitydescriptorproxy.h"

namespace keyring {

namespace {

template <class Writer>
void WriteCheckWith(Writer& writer, const keyrows::CheckBit& check, bool set)
{
    if (check.permission)
        writer.setPermission(static_cast<typename Writer::Permission>(check.bit), set);
    else
        writer.setActive(static_cast<typename Writer::Active>(check.bit), set);
}

template <class Writer>
void WritePropertyWith(Writer& writer, const KeyProperty& property)
{
    if (property.hours) {
        writer.setActiveFrom(property.hours->from);
        writer.setActiveTo(property.hours->to);
        writer.setActiveRegion(property.hours->region);
    }
    if (property.sessionDuration)
        writer.setSessionDuration(*property.sessionDuration);
    if (property.expirationDate)
        writer.setExpirationDate(*property.expirationDate);
    if (property.password)
        writer.setPassword(*property.password);
}

} // namespace

int UserId(const brel::data::DocumentKey& key)
{
    return key.document_key_user().user_id();
}

int UserId(const brel::data::FolderKey& key)
{
    return key.folder_key_user().user_id();
}

int ObjectId(const brel::data::DocumentKey& key)
{
    return key.document_key_document().document_id();
}

int ObjectId(const brel::data::FolderKey& key)
{
    return key.folder_key_folder().folder_id();
}

QString UserDisplayName(const brel::data::DocumentKey& key)
{
    return QString::fromStdString(DocumentKeyReader(key).userDisplayName());
}

QString UserDisplayName(const brel::data::FolderKey& key)
{
    return QString::fromStdString(FolderKeyReader(key).userDisplayName());
}

bool Differs(const brel::data::DocumentKey& edited, const brel::data::DocumentKey& stored)
{
    return edited.document_key_security_descriptor() != stored.document_key_security_descriptor();
}

bool Differs(const brel::data::FolderKey& edited, const brel::data::FolderKey& stored)
{
    return edited.folder_key_security_descriptor() != stored.folder_key_security_descriptor();
}

std::optional<keyrows::CheckBit> CheckBitOf(const brel::data::DocumentKey&, int tag)
{
    return keyrows::DocumentCheckBit(tag);
}

std::optional<keyrows::CheckBit> CheckBitOf(const brel::data::FolderKey&, int tag)
{
    return keyrows::FolderCheckBit(tag);
}

void WriteCheck(brel::data::DocumentKey& key, const keyrows::CheckBit& check, bool set)
{
    DocumentKeyWriter writer(key, proxybits::NoDefaults);
    WriteCheckWith(writer, check, set);
}

void WriteCheck(brel::data::FolderKey& key, const keyrows::CheckBit& check, bool set)
{
    FolderKeyWriter writer(key);
    WriteCheckWith(writer, check, set);
}

void UpdateFont(const brel::data::DocumentKey& key, QTreeWidgetItem* row)
{
    UpdateDocumentKeyTreeWidgetItemFont(key, row);
}

void UpdateFont(const brel::data::FolderKey& key, QTreeWidgetItem* row)
{
    UpdateFolderKeyTreeWidgetItemFont(key, row);
}

void WriteProperty(brel::data::DocumentKey& key, const KeyProperty& property)
{
    DocumentKeyWriter writer(key, proxybits::NoDefaults);
    WritePropertyWith(writer, property);
    if (property.revision)
        writer.setDocumentRevision(*property.revision);
}

void WriteProperty(brel::data::FolderKey& key, const KeyProperty& property)
{
    FolderKeyWriter writer(key);
    WritePropertyWith(writer, property);
}

} // namespace keyring
