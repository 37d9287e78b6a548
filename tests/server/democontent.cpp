/*
 * Fills a DemoStore with the demo content of users 1 and 2: folders, documents, webpages, one
 * document key, one folder key, message folders, two messages, and the addressee and attachment
 * rows of the received message. Small Make helpers set every field of one record, each with a
 * descriptor from FillDescriptor that differs only in its permissions. AddDemoContent stores
 * records in the store's maps by id and appends the rest to its lists. Accounts 1 and 2 must
 * already be in the store, since they are read with at(). AddDemoKeys reads the Projects folder
 * back with at(), so this runs before it.
 */
#include "democontent.h"

#include <utility>

#include "crypto.h"
#include "demokeys.h"
#include "demostore.h"

namespace testserver {

namespace {

namespace bd = brel::data;

// Fixed text rather than the clock, so each record carries the same dates on every run.
constexpr const char* Created = "2026-01-05 09:30:00";
constexpr const char* Modified = "2026-02-10 16:45:00";

// Sets a descriptor that is active at all times, with no password, no session limit and a far
// expiry. These are the same values as the default Condition in demokeys.cpp; only the permissions
// differ from caller to caller.
void FillDescriptor(bd::SecurityDescriptor& descriptor, std::uint32_t permissions)
{
    descriptor.set_active(0xFFFFF);
    descriptor.set_active_region("");
    descriptor.set_active_from("00:00:00");
    descriptor.set_active_to("00:00:00");
    descriptor.set_audits(0);
    descriptor.set_password("");
    descriptor.set_permissions(permissions);
    descriptor.set_session_duration(0);
    descriptor.set_expiration_date("9999-12-31 00:00:00");
    descriptor.set_expiration_action(0);
}

// Builds a folder with no description and no properties; top folders pass parent 0, as both Home
// folders do.
bd::Folder MakeFolder(std::int32_t id, std::int32_t user, std::int32_t parent, const char* name)
{
    bd::Folder folder;
    folder.set_folder_id(id);
    folder.set_folder_user_id(user);
    folder.set_folder_parent_id(parent);
    folder.set_folder_name(name);
    folder.set_folder_description("");
    folder.set_folder_properties(0);
    folder.set_folder_creation_date(Created);
    FillDescriptor(*folder.mutable_folder_security_descriptor(), 0x7F);
    return folder;
}

// Unlike AddDocument in demokeys.cpp, the modification date here differs from the creation date.
bd::Document MakeDocument(std::int32_t id, std::int32_t user, std::int32_t folder, const char* name,
                          const char* body)
{
    bd::Document document;
    document.set_document_id(id);
    document.set_document_user_id(user);
    document.set_document_folder_id(folder);
    document.set_document_name(name);
    document.set_document_description("");
    document.set_document_properties(0);
    document.set_document_creation_date(Created);
    document.set_document_modification_date(Modified);
    document.set_document_body(body);
    document.set_document_body_format(0);
    FillDescriptor(*document.mutable_document_security_descriptor(), 0xFFF);
    return document;
}

bd::MessageFolder MakeMessageFolder(std::int32_t id, std::int32_t user, std::int32_t parent, const char* name)
{
    bd::MessageFolder folder;
    folder.set_message_folder_id(id);
    folder.set_message_folder_user_id(user);
    folder.set_message_folder_parent_id(parent);
    folder.set_message_folder_name(name);
    folder.set_message_folder_description("");
    folder.set_message_folder_properties(0);
    folder.set_message_folder_creation_date(Created);
    FillDescriptor(*folder.mutable_message_folder_security_descriptor(), 0);
    return folder;
}

// The sender is a copy of the author's whole account record, and accounts.at() throws when the
// author has no account. Every message gets the same body, whatever its subject.
bd::Message MakeMessage(const DemoStore& store, std::int32_t id, std::int32_t author, std::int32_t folder,
                        const char* subject)
{
    bd::Message message;
    message.set_message_id(id);
    message.set_message_user_id(author);
    message.set_message_folder_id(folder);
    message.set_message_parent_id(-2147483647);
    message.set_message_parent_relation(0);
    message.set_message_subject(subject);
    message.set_message_description("");
    message.set_message_properties(0);
    message.set_message_creation_date(Created);
    message.set_message_modification_date(Modified);
    message.set_message_body("<p>Welcome to the demo.</p>");
    message.set_message_body_format(0);
    FillDescriptor(*message.mutable_message_security_descriptor(), 0x7FF);
    *message.mutable_message_sender() = store.accounts.at(author).user;
    return message;
}

}  // namespace

void AddDemoContent(DemoStore& store)
{
    // Each record is stored under its own id, so the map key equals the id set inside it. Projects
    // hangs under Home by its parent id; both Home folders are top folders with parent 0.
    store.folders[DemoHomeFolderId] = MakeFolder(DemoHomeFolderId, 1, 0, "Home");
    store.folders[DemoProjectsFolderId] = MakeFolder(DemoProjectsFolderId, 1, DemoHomeFolderId, "Projects");
    store.folders[OtherHomeFolderId] = MakeFolder(OtherHomeFolderId, 2, 0, "Home");
    store.documents[DemoWelcomeDocumentId] =
        MakeDocument(DemoWelcomeDocumentId, 1, DemoHomeFolderId, "Welcome", "<p>Start here.</p>");
    store.documents[DemoPlanDocumentId] =
        MakeDocument(DemoPlanDocumentId, 1, DemoProjectsFolderId, "Plan", "<p>Milestones and dates.</p>");
    store.documents[OtherNotesDocumentId] =
        MakeDocument(OtherNotesDocumentId, 2, OtherHomeFolderId, "Notes", "<p>Shared notes.</p>");
    // The archive folder that holds the minutes is written by AddDemoKeys under user 2's home
    // folder. No key made here or in demokeys.cpp names this document.
    store.documents[OtherMinutesDocumentId] = MakeDocument(OtherMinutesDocumentId, 2, ArchiveFolderId,
                                                           OtherMinutesDocumentName, "<p>Not for everyone.</p>");

    // All three pages belong to the Welcome document. Each url_hash is HashUrl of the exact stored
    // text, so for the User Guide entry it is computed from the escaped, mixed-case form.
    for (const auto& [url, description] : {std::pair{WelcomeWebpageUrl, "User guide"},
                                           std::pair{WelcomeUserGuideUrl, "The whole user guide"},
                                           std::pair{WelcomeInsecureUrl, "Plain web page"}}) {
        bd::DocumentWebpage page;
        page.set_document_webpage_document_id(DemoWelcomeDocumentId);
        page.set_document_webpage_url(url);
        page.set_document_webpage_url_hash(HashUrl(url));
        page.set_document_webpage_description(description);
        page.set_document_webpage_properties(0);
        store.webpages.push_back(page);
    }

    const bd::User& demo = store.accounts.at(1).user;
    const bd::User& other = store.accounts.at(2).user;
    // The key embeds only the document's id and name, but whole account records for the holder and
    // the owner. Properties 1 is the value demokeys.cpp gives an emphasized key, and 0x1 is what
    // it names View.
    bd::DocumentKey documentKey;
    documentKey.mutable_document_key_document()->set_document_id(OtherNotesDocumentId);
    documentKey.mutable_document_key_document()->set_document_name("Notes");
    *documentKey.mutable_document_key_user() = demo;
    *documentKey.mutable_document_key_owner() = other;
    documentKey.set_document_key_description("");
    documentKey.set_document_key_properties(1);
    documentKey.set_document_key_document_revision("9999-12-31 00:00:00");
    documentKey.set_document_key_creation_date(Created);
    FillDescriptor(*documentKey.mutable_document_key_security_descriptor(), 0x1);
    store.documentKeys.push_back(documentKey);

    // Unlike the document key, this one embeds the whole stored folder and carries only the id and
    // name parts of user 1, as KeyUser in demokeys.cpp builds them. It sets no owner and takes
    // 0x41, which demokeys.cpp names ViewAndSearch.
    bd::FolderKey folderKey;
    *folderKey.mutable_folder_key_folder() = store.folders[OtherHomeFolderId];
    folderKey.mutable_folder_key_user()->set_user_id(1);
    folderKey.mutable_folder_key_user()->set_user_last_name(demo.user_last_name());
    folderKey.mutable_folder_key_user()->set_user_first_name(demo.user_first_name());
    folderKey.mutable_folder_key_user()->set_user_middle_name(demo.user_middle_name());
    folderKey.set_folder_key_description("");
    folderKey.set_folder_key_properties(0);
    folderKey.set_folder_key_creation_date(Created);
    FillDescriptor(*folderKey.mutable_folder_key_security_descriptor(), 0x41);
    store.folderKeys.push_back(folderKey);

    store.messageFolders[DemoRootMessageFolderId] = MakeMessageFolder(DemoRootMessageFolderId, 1, 0, "Messages");
    store.messageFolders[DemoArchiveMessageFolderId] =
        MakeMessageFolder(DemoArchiveMessageFolderId, 1, DemoRootMessageFolderId, "Archive");
    store.messageFolders[OtherRootMessageFolderId] = MakeMessageFolder(OtherRootMessageFolderId, 2, 0, "Messages");

    store.messages[ReceivedMessageId] =
        MakeMessage(store, ReceivedMessageId, 2, OtherRootMessageFolderId, "Welcome aboard");
    store.messages[DraftMessageId] = MakeMessage(store, DraftMessageId, 1, DemoRootMessageFolderId, "Draft");

    // The accounts of the other addressees come with the demo groups; the
    // server names them when it is asked.
    struct Addressee {
        std::int32_t user;
        bd::Message::ufield field;
        std::uint32_t properties;
    };
    for (const Addressee& addressee : {Addressee{1, bd::Message::TO, 1},  // not yet read
                                       Addressee{ReceivedSecondToUserId, bd::Message::TO, 0},
                                       Addressee{ReceivedCcUserId, bd::Message::CC, 0}}) {
        // Each addressee is a bd::Message that sets only the message_user_* fields. There is one
        // row per user, linking him to ReceivedMessageId and to a message folder id.
        bd::Message row;
        row.set_message_user_message_id(ReceivedMessageId);
        row.set_message_user_user_id(addressee.user);
        // User 1's row points at his root message folder. The others get user * 100 + 1, so 301
        // for user 3 and 401 for user 4, the same pattern that gives 101 and 201 for users 1 and
        // 2.
        row.set_message_user_message_folder_id(addressee.user == 1 ? DemoRootMessageFolderId
                                                                   : addressee.user * 100 + 1);
        row.set_message_user_field(addressee.field);
        row.set_message_user_properties(addressee.properties);
        row.set_message_user_creation_date(Created);
        store.messageUsers.push_back(row);
    }

    // Only link rows are written here; the vault memo's document and its passcode key are written
    // by AddDemoKeys.
    for (const std::int32_t document : {OtherNotesDocumentId, OtherMinutesDocumentId, VaultDocumentId}) {
        bd::MessageDocument attachment;
        attachment.set_message_document_message_id(ReceivedMessageId);
        attachment.set_message_document_document_id(document);
        attachment.set_message_document_properties(0);
        attachment.set_message_document_creation_date(Created);
        store.messageDocuments.push_back(attachment);
    }
}

}  // namespace testserver
