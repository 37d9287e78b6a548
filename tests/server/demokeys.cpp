/*
 * Builds the folders, documents and keys that user 2 grants user 1 under varied conditions, and
 * the keys user 1 gives others for his Plan document and Projects folder. It also offers two ways
 * to remove those keys again. Each condition helper returns a Condition that differs from the
 * default in one respect; several read the clock when called, so their masks and hour windows
 * depend on when AddDemoKeys runs. AddFolder and AddDocument store a record owned by user 2 with a
 * default descriptor, then append a key carrying the condition's descriptor. AddGivenKeys reads
 * the Projects folder with at(), so AddDemoContent must run first.
 */
#include "demokeys.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>

#include "clock.h"
#include "crypto.h"
#include "democontent.h"
#include "demostore.h"

namespace testserver {

namespace {

namespace bd = brel::data;

constexpr const char* Created = "2026-01-05 09:30:00";
// The granting user; his account must exist, since KeyUser and the home folder lookup read it.
constexpr std::int32_t Owner = 2;
constexpr std::int32_t Holder = 1;
constexpr std::uint32_t AllActive = 0xFFFFF;
constexpr std::uint32_t View = 0x1;
constexpr std::uint32_t ViewAndSearch = 0x41;

// How one key differs from a key usable at any time.
struct Condition {
    std::uint32_t active = AllActive;
    std::string from = "00:00:00";
    std::string to = "00:00:00";
    std::string expiration = "9999-12-31 00:00:00";
    std::uint32_t permissions = View;
    // Written into the descriptor as it is: empty means no passcode, and Passcode() puts an
    // encoded hash here rather than the plain text.
    std::string password;
    std::uint32_t sessionDuration = 0;
    // Sets properties to 1 instead of 0 on the folder or document key.
    bool emphasized = false;
    // Read only by AddDocument, which then clears the owner's first name on the key; AddFolder
    // ignores it.
    bool ownerWithoutFirstName = false;
};

void Fill(bd::SecurityDescriptor& descriptor, const Condition& condition)
{
    descriptor.set_active(condition.active);
    descriptor.set_active_region("");
    descriptor.set_active_from(condition.from);
    descriptor.set_active_to(condition.to);
    descriptor.set_audits(0);
    descriptor.set_password(condition.password);
    descriptor.set_permissions(condition.permissions);
    descriptor.set_session_duration(condition.sessionDuration);
    descriptor.set_expiration_date(condition.expiration);
    descriptor.set_expiration_action(0);
}

std::string HourText(long hour)
{
    char text[16];
    // Wraps past midnight: hour 22 plus 3 gives 25, which is written "01:00:00".
    std::snprintf(text, sizeof text, "%02ld:00:00", hour % 24);
    return text;
}

Condition OffSeason()
{
    Condition condition;
    const long month = utils::Clock::localTime().date().month();
    // Clears the bit numbered by the local month: a month value of 3 turns 0xFFFFF into 0xFFFF7.
    condition.active = AllActive & ~(1U << month);
    return condition;
}

// Open from fromAhead to toAhead hours after the present hour in UTC; an
// end before the start spans midnight.
Condition HoursFromNow(long fromAhead, long toAhead)
{
    Condition condition;
    // The hour is read in UTC, while OffSeason and OffToday read the local date.
    const long hour = utils::Clock::universalTime().time_of_day().hours();
    condition.from = HourText(hour + fromAhead);
    condition.to = HourText(hour + toAhead);
    return condition;
}

// Closed now, whatever the day.
Condition AfterHours()
{
    // At 10 UTC this gives 12:00:00 to 13:00:00, an hour-long window that opens two hours from
    // now.
    return HoursFromNow(2, 3);
}

Condition Expired()
{
    Condition condition;
    // A fixed date in the past, so the expiry lies behind whatever day the tests run.
    condition.expiration = "2020-01-01 00:00:00";
    return condition;
}

Condition Private()
{
    Condition condition;
    // No permission bits at all, unlike View.
    condition.permissions = 0;
    return condition;
}

Condition SwitchedOff()
{
    Condition condition;
    // Clears only bit 0, giving 0xFFFFE.
    condition.active = AllActive & ~(1U << 0);
    return condition;
}

Condition OffToday()
{
    // Bit 13 is Sunday, as day 0 of the week.
    Condition condition;
    const long day = utils::Clock::localTime().date().day_of_week();
    // day_of_week runs from 0 to 6, so only bits 13 to 19 are used, all inside AllActive's 20
    // bits. On day 3, bit 16 is cleared, giving 0xEFFFF.
    condition.active = AllActive & ~(1U << (13 + day));
    return condition;
}

// From two hours ahead to an hour before the present hour: over midnight at
// most hours of the day, and closed now.
Condition Overnight()
{
    // At 10 UTC this gives 12:00:00 to 09:00:00, which spans midnight. At 0, 22 and 23 UTC the
    // start falls before the end (02 to 23, 00 to 21, 01 to 22), so there it does not.
    return HoursFromNow(2, 23);
}

Condition LapsedAfterHours()
{
    Condition condition = AfterHours();
    // Keeps the after-hours window and takes the past expiry from Expired, so two conditions fail
    // at once.
    condition.expiration = Expired().expiration;
    return condition;
}

Condition Unsigned()
{
    Condition condition;
    condition.ownerWithoutFirstName = true;
    return condition;
}

Condition Emphasized()
{
    Condition condition;
    condition.emphasized = true;
    return condition;
}

Condition Passcode()
{
    Condition condition;
    condition.password = EncodePassword(HashPassword(std::string(DemoKeyPasscode)));
    return condition;
}

Condition Shared()
{
    Condition condition;
    condition.permissions = ViewAndSearch;
    // The same pair of changes AddGivenKeys makes for its second holder.
    condition.sessionDuration = SharedSessionSeconds;
    return condition;
}

// Copies only the id and the three name parts, so keys do not carry the rest of the account;
// accounts.at() throws for an unknown id.
bd::User KeyUser(const DemoStore& store, std::int32_t id)
{
    const bd::User& whole = store.accounts.at(id).user;
    bd::User user;
    user.set_user_id(id);
    user.set_user_last_name(whole.user_last_name());
    user.set_user_first_name(whole.user_first_name());
    user.set_user_middle_name(whole.user_middle_name());
    return user;
}

bd::Folder& AddPlainFolder(DemoStore& store, std::int32_t id, std::int32_t parent, const char* name)
{
    bd::Folder folder;
    folder.set_folder_id(id);
    folder.set_folder_user_id(Owner);
    folder.set_folder_parent_id(parent);
    folder.set_folder_name(name);
    folder.set_folder_description("");
    folder.set_folder_properties(0);
    folder.set_folder_creation_date(Created);
    // The folder itself takes the default descriptor; a condition applies only to its key.
    Fill(*folder.mutable_folder_security_descriptor(), Condition{});
    // Returns the element now in store.folders, which AddFolder copies into its key at once.
    return store.folders[id] = folder;
}

void AddFolder(DemoStore& store, std::int32_t id, std::int32_t parent, const char* name, const Condition& condition)
{
    const bd::Folder& folder = AddPlainFolder(store, id, parent, name);
    bd::FolderKey key;
    *key.mutable_folder_key_folder() = folder;
    *key.mutable_folder_key_user() = KeyUser(store, Holder);
    *key.mutable_folder_key_owner() = KeyUser(store, Owner);
    key.set_folder_key_description("");
    key.set_folder_key_properties(condition.emphasized ? 1 : 0);
    key.set_folder_key_creation_date(Created);
    Fill(*key.mutable_folder_key_security_descriptor(), condition);
    store.folderKeys.push_back(key);
}

void AddDocument(DemoStore& store, std::int32_t id, std::int32_t folder, const char* name, const Condition& condition)
{
    bd::Document document;
    document.set_document_id(id);
    document.set_document_user_id(Owner);
    document.set_document_folder_id(folder);
    document.set_document_name(name);
    document.set_document_description("");
    document.set_document_properties(0);
    document.set_document_creation_date(Created);
    document.set_document_modification_date(Created);
    document.set_document_body("<p>Granted to the demo user.</p>");
    document.set_document_body_format(0);
    // As with folders, the document keeps the default descriptor and the condition goes on its
    // key.
    Fill(*document.mutable_document_security_descriptor(), Condition{});
    store.documents[id] = document;

    bd::DocumentKey key;
    // The key embeds only the document's id and name, not the whole record as folder keys do.
    key.mutable_document_key_document()->set_document_id(id);
    key.mutable_document_key_document()->set_document_name(name);
    *key.mutable_document_key_user() = KeyUser(store, Holder);
    *key.mutable_document_key_owner() = KeyUser(store, Owner);
    if (condition.ownerWithoutFirstName) {
        // Only the first name is cleared; the last and middle names stay.
        key.mutable_document_key_owner()->clear_user_first_name();
    }
    key.set_document_key_description("");
    key.set_document_key_properties(condition.emphasized ? 1 : 0);
    key.set_document_key_document_revision("9999-12-31 00:00:00");
    key.set_document_key_creation_date(Created);
    Fill(*key.mutable_document_key_security_descriptor(), condition);
    store.documentKeys.push_back(key);
}

// Keys "demo" gave: every one usable, the second with search and a session
// limit, so that rows differ.
void AddGivenKeys(DemoStore& store)
{
    // User 1 is the owner of these keys; he is built from the Holder constant because he is the
    // one holding user 2's keys.
    const bd::User owner = KeyUser(store, Holder);
    int index = 0;
    for (const std::int32_t holder : GivenKeyHolders) {
        bd::User user;
        // This id gets a user with no name parts and is not looked up in accounts.
        if (holder == NamelessUserId) {
            user.set_user_id(holder);
        } else {
            user = KeyUser(store, holder);
        }
        Condition condition;
        // The post-increment compares the old value, so only the holder at position 1 of
        // GivenKeyHolders is changed.
        if (index++ == 1) {
            condition.permissions = ViewAndSearch;
            condition.sessionDuration = SharedSessionSeconds;
        }
        bd::DocumentKey documentKey;
        documentKey.mutable_document_key_document()->set_document_id(DemoPlanDocumentId);
        documentKey.mutable_document_key_document()->set_document_name("Plan");
        *documentKey.mutable_document_key_user() = user;
        *documentKey.mutable_document_key_owner() = owner;
        documentKey.set_document_key_description("");
        documentKey.set_document_key_properties(0);
        documentKey.set_document_key_document_revision("9999-12-31 00:00:00");
        documentKey.set_document_key_creation_date(Created);
        Fill(*documentKey.mutable_document_key_security_descriptor(), condition);
        store.documentKeys.push_back(documentKey);

        bd::FolderKey folderKey;
        *folderKey.mutable_folder_key_folder() = store.folders.at(DemoProjectsFolderId);
        *folderKey.mutable_folder_key_user() = user;
        *folderKey.mutable_folder_key_owner() = owner;
        folderKey.set_folder_key_description("");
        folderKey.set_folder_key_properties(0);
        folderKey.set_folder_key_creation_date(Created);
        Fill(*folderKey.mutable_folder_key_security_descriptor(), condition);
        store.folderKeys.push_back(folderKey);
    }
}

}  // namespace

void AddDemoKeys(DemoStore& store)
{
    // First, so that the keys given to "demo" stay the last ones.
    AddGivenKeys(store);

    // The Demo Users group's key goes to user 1 with no owner set.
    bd::Group group;
    group.set_group_id(DemoUsersGroupId);
    group.set_group_name("Demo Users");
    group.set_group_description("");
    group.set_group_properties(0);
    group.set_group_creation_date(Created);
    store.groups[DemoUsersGroupId] = group;
    bd::GroupKey groupKey;
    *groupKey.mutable_group_key_group() = group;
    *groupKey.mutable_group_key_user() = KeyUser(store, Holder);
    groupKey.set_group_key_description("");
    groupKey.set_group_key_creation_date(Created);
    store.groupKeys.push_back(groupKey);

    // User 2's home folder id, taken from his account; every top folder below hangs under it.
    const std::int32_t home = store.accounts.at(Owner).user.user_folder_id();
    // Only the Shared folder's key has search and a session limit; the Drafts folder and Agenda
    // document inside it get default keys.
    AddFolder(store, SharedFolderId, home, "Shared", Shared());
    AddFolder(store, SharedDraftsFolderId, SharedFolderId, "Drafts", Condition{});
    AddDocument(store, SharedAgendaDocumentId, SharedFolderId, "Agenda", Condition{});

    AddFolder(store, OffSeasonFolderId, home, "Off Season", OffSeason());
    AddFolder(store, AfterHoursFolderId, home, "After Hours", AfterHours());
    AddFolder(store, ExpiredFolderId, home, "Expired", Expired());
    AddFolder(store, PrivateFolderId, home, "Private", Private());
    AddFolder(store, HighlightsFolderId, home, "Highlights", Emphasized());
    AddFolder(store, VaultFolderId, home, "Vault", Passcode());
    AddDocument(store, OffSeasonDocumentId, home, "Off Season Memo", OffSeason());
    AddDocument(store, AfterHoursDocumentId, home, "After Hours Memo", AfterHours());
    AddDocument(store, ExpiredDocumentId, home, "Expired Memo", Expired());
    AddDocument(store, PrivateDocumentId, home, "Private Memo", Private());
    AddDocument(store, HighlightsDocumentId, home, "Highlights Memo", Emphasized());
    AddDocument(store, VaultDocumentId, home, "Vault Memo", Passcode());

    // The archive folder gets no key, while each document placed in it below still gets one.
    AddPlainFolder(store, ArchiveFolderId, home, "Archive");
    AddDocument(store, SwitchedOffDocumentId, ArchiveFolderId, "Switched Off Memo", SwitchedOff());
    AddDocument(store, OffTodayDocumentId, ArchiveFolderId, "Off Today Memo", OffToday());
    AddDocument(store, OvernightDocumentId, ArchiveFolderId, "Overnight Memo", Overnight());
    AddDocument(store, LapsedDocumentId, ArchiveFolderId, "Lapsed Memo", LapsedAfterHours());
    AddDocument(store, UnsignedDocumentId, ArchiveFolderId, "Unsigned Memo", Unsigned());
}

// Drops the keys of the twelve documents that AddDocument adds in AddDemoKeys, matched by document
// id. The documents themselves, the folder keys and the Notes key from democontent.cpp all stay.
void RemoveDemoDocumentKeys(DemoStore& store)
{
    const std::set<std::int32_t> documents = {SharedAgendaDocumentId, OffSeasonDocumentId, AfterHoursDocumentId,
                                              ExpiredDocumentId,      PrivateDocumentId,   HighlightsDocumentId,
                                              VaultDocumentId,        SwitchedOffDocumentId, OffTodayDocumentId,
                                              OvernightDocumentId,    LapsedDocumentId,    UnsignedDocumentId};
    std::erase_if(store.documentKeys, [&documents](const brel::data::DocumentKey& key) {
        return documents.count(key.document_key_document().document_id()) > 0;
    });
}


// Drops only the Plan document keys and Projects folder keys held by users in GivenKeyHolders,
// which are the rows AddGivenKeys appended. Other keys to the same document or folder stay.
void RemoveGivenKeys(DemoStore& store)
{
    const auto given = [](std::int32_t user) {
        return std::find(std::begin(GivenKeyHolders), std::end(GivenKeyHolders), user) != std::end(GivenKeyHolders);
    };
    std::erase_if(store.documentKeys, [&given](const bd::DocumentKey& key) {
        return key.document_key_document().document_id() == DemoPlanDocumentId && given(key.document_key_user().user_id());
    });
    std::erase_if(store.folderKeys, [&given](const bd::FolderKey& key) {
        return key.folder_key_folder().folder_id() == DemoProjectsFolderId && given(key.folder_key_user().user_id());
    });
}

}  // namespace testserver
