/*
 * Adds search fixtures on top of the demo content by cloning records already stored: folders from
 * their parent, documents from the welcome document, keys from the first stored key, and messages
 * and addressee rows from the received message and the first addressee row. Owners follow from the
 * folder a record is put in, so each folder must be added before its sub-folders and documents,
 * and each document before its key.
 */
#include "demosearch.h"

#include "democontent.h"
#include "demostore.h"

namespace testserver {

namespace {

namespace bd = brel::data;

// Copies the parent folder, so the new folder inherits its owner and every field not set here; the
// parent must already be in store.folders.
void AddFolder(DemoStore& store, std::int32_t id, std::int32_t parent, const char* name)
{
    bd::Folder folder = store.folders.at(parent);
    folder.set_folder_id(id);
    folder.set_folder_parent_id(parent);
    folder.set_folder_name(name);
    store.folders[id] = folder;
}

void AddDocument(DemoStore& store, std::int32_t id, std::int32_t folder, const char* name, const char* body,
                 const char* created, const char* modified)
{
    bd::Document document = store.documents.at(DemoWelcomeDocumentId);
    document.set_document_id(id);
    // The owner comes from the folder, not from a parameter: documents put in OtherHomeFolderId or
    // in Shared belong to that folder's owner.
    document.set_document_user_id(store.folders.at(folder).folder_user_id());
    document.set_document_folder_id(folder);
    document.set_document_name(name);
    document.set_document_body(body);
    document.set_document_creation_date(created);
    document.set_document_modification_date(modified);
    store.documents[id] = document;
}

// A key like the demo's key to Notes, to another document and holder.
void AddKey(DemoStore& store, std::int32_t document, std::int32_t holder, std::uint32_t properties)
{
    // Every field except the document, its name, the holder and the properties stays as in the
    // first stored key.
    bd::DocumentKey key = store.documentKeys.front();
    key.mutable_document_key_document()->set_document_id(document);
    // The name is read from the stored document, so AddDocument has to run before AddKey.
    key.mutable_document_key_document()->set_document_name(store.documents.at(document).document_name());
    *key.mutable_document_key_user() = store.accounts.at(holder).user;
    key.set_document_key_properties(properties);
    store.documentKeys.push_back(key);
}

void AddMessage(DemoStore& store, std::int32_t id, std::int32_t author, std::int32_t to, const char* subject,
                const char* body, const char* created)
{
    bd::Message message = store.messages.at(ReceivedMessageId);
    message.set_message_id(id);
    message.set_message_user_id(author);
    // The message goes to the author's message folder, 101 for user 1, while its addressee row
    // goes to the recipient's folder, 201 for user 2 (id * 100 + 1 by MakeAccount).
    message.set_message_folder_id(store.accounts.at(author).user.user_message_folder_id());
    message.set_message_subject(subject);
    message.set_message_body(body);
    message.set_message_creation_date(created);
    message.set_message_modification_date(created);
    *message.mutable_message_sender() = store.accounts.at(author).user;
    store.messages[id] = message;

    // The row's field and properties are those of the first addressee row in the store.
    bd::Message row = store.messageUsers.front();
    row.set_message_user_message_id(id);
    row.set_message_user_user_id(to);
    row.set_message_user_message_folder_id(store.accounts.at(to).user.user_message_folder_id());
    row.set_message_user_creation_date(created);
    store.messageUsers.push_back(row);
}

}  // namespace

void AddDemoSearch(DemoStore& store)
{
    // Reports must exist before Archive, which is copied from it as its parent.
    AddFolder(store, SearchReportsFolderId, DemoHomeFolderId, "Reports");
    AddFolder(store, SearchArchiveFolderId, SearchReportsFolderId, "Archive");
    AddFolder(store, SearchSharedFolderId, OtherHomeFolderId, "Shared");

    AddDocument(store, SearchBudgetDocumentId, DemoHomeFolderId, "Budget 2026", "<p>Travel and equipment.</p>",
                "2026-03-01 08:00:00", "2026-03-15 12:00:00");
    AddDocument(store, SearchQuarterlyDocumentId, SearchReportsFolderId, "Quarterly report",
                "<p>Revenue grew in the third quarter.</p>", "2025-10-01 09:00:00", "2025-10-20 17:30:00");
    // Created on the last evening of 2025 and changed in 2026, so a date filter at the year
    // boundary separates its two dates.
    AddDocument(store, SearchDraftDocumentId, SearchReportsFolderId, "Report draft", "<p>Revenue to be checked.</p>",
                "2025-12-31 23:30:00", "2026-01-02 10:00:00");
    AddDocument(store, SearchAnnualDocumentId, SearchArchiveFolderId, "Annual report 2024",
                "<p>A year of steady growth.</p>", "2025-01-15 10:00:00", "2025-02-01 11:00:00");
    AddDocument(store, SearchContractDocumentId, OtherHomeFolderId, "Contract", "<p>Terms of delivery.</p>",
                "2025-11-03 14:00:00", "2025-11-04 09:15:00");
    AddDocument(store, SearchAnnexDocumentId, SearchSharedFolderId, "Contract annex", "<p>Delivery dates.</p>",
                "2025-11-05 08:00:00", "2025-11-06 16:00:00");
    AddDocument(store, SearchInvoiceDocumentId, SearchSharedFolderId, "Invoice", "<p>Delivery costs.</p>",
                "2025-11-07 08:00:00", "2025-11-07 08:00:00");

    // User 1 holds keys to two of user 2's documents, and the third key goes to the owner.
    AddKey(store, SearchContractDocumentId, 1, 0);
    AddKey(store, SearchAnnexDocumentId, 1, 1);  // its name shown emphasized until opened
    AddKey(store, SearchInvoiceDocumentId, 2, 0);

    AddMessage(store, SearchMinutesMessageId, 1, 2, "Meeting minutes", "<p>Minutes of the budget meeting.</p>",
               "2026-02-20 15:00:00");
    AddMessage(store, SearchReplyMessageId, 2, 1, "Re: Meeting minutes", "<p>Thanks for the minutes.</p>",
               "2026-02-21 09:00:00");
}

}  // namespace testserver
