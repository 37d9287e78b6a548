/*
 * Gives each keyring helper one overload per key kind, so shared template code calls the same name
 * for document and folder keys. Reading and writing go through each kind's reader and writer
 * classes. Rebase merges three copies of a key field by field: it writes over the server's current
 * key only what differs between the stored and edited copies.
 */
#include "keyringrecords.h"

#include <cstdint>

#include <QCoreApplication>

#include "documentkeyreader.h"
#include "documentkeywriter.h"
#include "folderkeyreader.h"
#include "folderkeywriter.h"
#include "prompter.h"
#include "securitydescriptorproxy.h"
#include "utils.h"

namespace keyring {

namespace {

template <class Writer>
void WriteCheckWith(Writer& writer, const keyrows::CheckBit& check, bool set)
{
    // The bit is cast to whichever enum the writer defines for that word.
    if (check.permission)
        writer.setPermission(static_cast<typename Writer::Permission>(check.bit), set);
    else
        writer.setActive(static_cast<typename Writer::Active>(check.bit), set);
}

template <class Writer>
void WritePropertyWith(Writer& writer, const KeyProperty& property)
{
    // Only members that hold a value are written, and the three hours fields go in together.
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

// One word of flags: the bits the owner flipped go over the current word.
template <class Get, class Set>
void RebaseBits(brel::data::SecurityDescriptor& current, const brel::data::SecurityDescriptor& stored,
                const brel::data::SecurityDescriptor& edited, Get get, Set set)
{
    // With stored 1010 and edited 0110, flipped is 1100. A current value of 0011 keeps its
    // non-flipped bits (0011) and takes the flipped bits from edited (0100), giving 0111. Bits the
    // server changed and the owner did not survive.
    const std::uint32_t flipped = (stored.*get)() ^ (edited.*get)();
    // If no bit flipped, nothing is written, and current's word stays exactly as the server sent
    // it.
    if (flipped != 0)
        (current.*set)(((current.*get)() & ~flipped) | ((edited.*get)() & flipped));
}

void RebaseDescriptor(brel::data::SecurityDescriptor& current, const brel::data::SecurityDescriptor& stored,
                      const brel::data::SecurityDescriptor& edited)
{
    using SD = brel::data::SecurityDescriptor;
    RebaseBits(current, stored, edited, &SD::active, &SD::set_active);
    RebaseBits(current, stored, edited, &SD::permissions, &SD::set_permissions);
    RebaseBits(current, stored, edited, &SD::audits, &SD::set_audits);
    RebaseBits(current, stored, edited, &SD::expiration_action, &SD::set_expiration_action);
    // The hours are one choice: from, to and region go together.
    if (stored.active_from() != edited.active_from() || stored.active_to() != edited.active_to() ||
        stored.active_region() != edited.active_region()) {
        current.set_active_from(edited.active_from());
        current.set_active_to(edited.active_to());
        current.set_active_region(edited.active_region());
    }
    // A scalar field goes over only where the owner changed it; otherwise the server's current
    // value stands.
    if (stored.session_duration() != edited.session_duration())
        current.set_session_duration(edited.session_duration());
    if (stored.expiration_date() != edited.expiration_date())
        current.set_expiration_date(edited.expiration_date());
    // Presence is compared too, so adding or removing a password counts even when the text
    // compares equal.
    if (stored.password() != edited.password() || stored.has_password() != edited.has_password()) {
        // An edited copy without a password clears current's password rather than copying an empty
        // one.
        if (edited.has_password())
            current.set_password(edited.password());
        else
            current.clear_password();
    }
}

} // namespace

brel::data::DocumentKey Rebase(const brel::data::DocumentKey& current, const brel::data::DocumentKey& stored,
                               const brel::data::DocumentKey& edited)
{
    // Starts from current, so every field the merge does not touch keeps the server's value.
    brel::data::DocumentKey rebased = current;
    RebaseDescriptor(*rebased.mutable_document_key_security_descriptor(), stored.document_key_security_descriptor(),
                     edited.document_key_security_descriptor());
    // The revision follows the same rule as the descriptor's scalar fields.
    if (stored.document_key_document_revision() != edited.document_key_document_revision())
        rebased.set_document_key_document_revision(edited.document_key_document_revision());
    return rebased;
}

brel::data::FolderKey Rebase(const brel::data::FolderKey& current, const brel::data::FolderKey& stored,
                             const brel::data::FolderKey& edited)
{
    // A folder key has no revision, so only its descriptor is merged.
    brel::data::FolderKey rebased = current;
    RebaseDescriptor(*rebased.mutable_folder_key_security_descriptor(), stored.folder_key_security_descriptor(),
                     edited.folder_key_security_descriptor());
    return rebased;
}

int UserId(const brel::data::DocumentKey& key)
{
    // An unset user message reads as its default, which gives id 0.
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
    // The key argument only selects the overload; the tag alone decides.
    return keyrows::DocumentCheckBit(tag);
}

std::optional<keyrows::CheckBit> CheckBitOf(const brel::data::FolderKey&, int tag)
{
    return keyrows::FolderCheckBit(tag);
}

void WriteCheck(brel::data::DocumentKey& key, const keyrows::CheckBit& check, bool set)
{
    // The document writer takes proxybits::NoDefaults, while the folder writer is built from the
    // key alone.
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
    // Only document keys carry a revision, so the folder overload ignores property.revision.
    if (property.revision)
        writer.setDocumentRevision(*property.revision);
}

void WriteProperty(brel::data::FolderKey& key, const KeyProperty& property)
{
    FolderKeyWriter writer(key);
    WritePropertyWith(writer, property);
}

void WarnKeysNotRead(const std::string& objectName)
{
    // The object's name fills the lowest-numbered placeholder of the KeysNotRead text in the
    // KeyringView context.
    utils::Prompter::warning(nullptr, utils::BoxTitle(nullptr),
                             utils::CatalogueText("KeyringView", "KeysNotRead").arg(QString::fromStdString(objectName)));
}

} // namespace keyring
