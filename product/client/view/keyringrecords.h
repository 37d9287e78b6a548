#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "keyrows.h"

class QTreeWidgetItem;

// The few points where a document key and a folder key are read or written
// differently, as overloads, so that the keyring panes and windows handle
// both kinds with one piece of code.
namespace keyring {

// Within one keyring a key is known by its user; no user or no id reads 0.
int UserId(const brel::data::DocumentKey& key);
int UserId(const brel::data::FolderKey& key);

// The keyed document or folder; 0 when absent.
int ObjectId(const brel::data::DocumentKey& key);
int ObjectId(const brel::data::FolderKey& key);

QString UserDisplayName(const brel::data::DocumentKey& key);
QString UserDisplayName(const brel::data::FolderKey& key);

// An edit counts only where it changes the key's conditions: the security
// descriptors differ in any of their fields.
bool Differs(const brel::data::DocumentKey& edited, const brel::data::DocumentKey& stored);
bool Differs(const brel::data::FolderKey& edited, const brel::data::FolderKey& stored);

// The bit of a check row's tag for this kind of key.
std::optional<keyrows::CheckBit> CheckBitOf(const brel::data::DocumentKey&, int tag);
std::optional<keyrows::CheckBit> CheckBitOf(const brel::data::FolderKey&, int tag);

// Sets or clears one bit; only that bit changes.
void WriteCheck(brel::data::DocumentKey& key, const keyrows::CheckBit& check, bool set);
void WriteCheck(brel::data::FolderKey& key, const keyrows::CheckBit& check, bool set);

void UpdateFont(const brel::data::DocumentKey& key, QTreeWidgetItem* row);
void UpdateFont(const brel::data::FolderKey& key, QTreeWidgetItem* row);

// One property a keyring's wizard changes. Unset members stay as they are.
struct KeyProperty {
    struct Hours {
        std::string from, to, region;
    };
    std::optional<Hours> hours;
    std::optional<int> sessionDuration;
    std::optional<std::string> expirationDate;
    std::optional<std::string> password;
    std::optional<std::string> revision;  // document keys only
};

void WriteProperty(brel::data::DocumentKey& key, const KeyProperty& property);
void WriteProperty(brel::data::FolderKey& key, const KeyProperty& property);

// The key as the server holds it now with the owner's edits on top: only
// what differs between edited and stored is written over current, bit by
// bit for the permission, active, audit and expiration-action words, so a
// save keeps what changed on the server since the keyring read the key.
brel::data::DocumentKey Rebase(const brel::data::DocumentKey& current, const brel::data::DocumentKey& stored,
                               const brel::data::DocumentKey& edited);
brel::data::FolderKey Rebase(const brel::data::FolderKey& current, const brel::data::FolderKey& stored,
                             const brel::data::FolderKey& edited);

// The keys of a listing that belong in the keyring of objectId, the first
// of each user only: a reply may carry keys of other documents or folders,
// or none at all.
template <class Key, class Keys>
std::vector<const Key*> OwnKeys(const Keys& keys, int objectId)
{
    std::vector<const Key*> own;
    for (const Key& key : keys) {
        if (ObjectId(key) != objectId || ObjectId(key) == 0)
            continue;
        const bool seen = std::any_of(own.begin(), own.end(),
                                      [&key](const Key* kept) { return UserId(*kept) == UserId(key); });
        if (!seen)
            own.push_back(&key);
    }
    return own;
}

// Tells the user that the keys of the named document or folder could not be
// read, where an empty keyring would read as no keys given.
void WarnKeysNotRead(const std::string& objectName);

} // namespace keyring
