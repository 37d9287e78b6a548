/*
 * Builds the message-view fixtures on top of the demo content: a three-message thread between
 * users 1 and 2, an addressed draft with an attachment, and bulk messages for a message folder.
 * MakeMessage clones the demo draft and overwrites its identity, author, thread and text fields,
 * and Address appends one addressee row per recipient to store.messageUsers. Both read accounts
 * and messages with at(), so the demo content, each author and each addressee must already be in
 * the store, and a message must be stored before it is addressed.
 */
#include "demomessages.h"

#include <cstdio>

#include "democontent.h"
#include "demostore.h"

namespace testserver {

namespace {

namespace bd = brel::data;

// Parent id given to every message here that opens a thread, always paired with
// PARENT_RELATION_NONE.
constexpr std::int32_t RootParentId = -2147483647;

// Fields not set below keep the draft's values; the message folder and sender come from the
// author's account, so author 2 lands in message folder 201 (2 * 100 + 1 by MakeAccount).
bd::Message MakeMessage(const DemoStore& store, std::int32_t id, std::int32_t author, std::int32_t parent,
                        bd::Message_rfield relation, const char* subject, const char* body, const char* created,
                        std::uint32_t permissions)
{
    // The demo content's message carries every field the server fills in.
    bd::Message message = store.messages.at(DraftMessageId);
    message.set_message_id(id);
    message.set_message_user_id(author);
    message.set_message_folder_id(store.accounts.at(author).user.user_message_folder_id());
    message.set_message_parent_id(parent);
    message.set_message_parent_relation(relation);
    message.set_message_subject(subject);
    message.set_message_body(body);
    message.set_message_creation_date(created);
    message.set_message_modification_date(created);
    message.mutable_message_security_descriptor()->set_permissions(permissions);
    *message.mutable_message_sender() = store.accounts.at(author).user;
    return message;
}

// The row reuses the Message type with only its message_user fields set: unread becomes properties
// 1 and read becomes 0, and the row's date copies the message's creation date, which is why the
// message must already be in store.messages.
void Address(DemoStore& store, std::int32_t message, std::int32_t user, bd::Message_ufield field, bool unread)
{
    bd::Message row;
    row.set_message_user_message_id(message);
    row.set_message_user_user_id(user);
    row.set_message_user_message_folder_id(store.accounts.at(user).user.user_message_folder_id());
    row.set_message_user_field(field);
    row.set_message_user_properties(unread ? 1 : 0);
    row.set_message_user_creation_date(store.messages.at(message).message_creation_date());
    store.messageUsers.push_back(row);
}

}  // namespace

void AddDemoConversation(DemoStore& store)
{
    // The two extra addressees are created first because Address looks their accounts up with
    // at().
    store.accounts[CcUserId] = MakeAccount(CcUserId, "cora-copy", "cora-copy-password", "Cora", "Copley", 0);
    store.accounts[FirstNameOnlyUserId] =
        MakeAccount(FirstNameOnlyUserId, "nico-first", "nico-first-password", "Nico", "", 0);

    store.messages[ConversationOpeningId] =
        MakeMessage(store, ConversationOpeningId, 2, RootParentId, bd::Message::PARENT_RELATION_NONE,
                    "Quarterly plan", "<p>Here is the plan.</p>", "2026-03-02 08:15:00",
                    ConversationOpeningPermissions);
    Address(store, ConversationOpeningId, 1, bd::Message::TO, true);
    Address(store, ConversationOpeningId, CcUserId, bd::Message::CC, true);

    // The reply points at the opening and the answer points at the reply, so the thread is a chain
    // of three.
    store.messages[ConversationReplyId] =
        MakeMessage(store, ConversationReplyId, 1, ConversationOpeningId, bd::Message::PARENT_RELATION_REPLY,
                    "RE: Quarterly plan", "<p>Looks good.</p>", "2026-03-02 09:00:00.25",
                    ConversationReplyPermissions);
    // The reply reaches user 2 as already read; the messages to user 1 stay unread.
    Address(store, ConversationReplyId, 2, bd::Message::TO, false);

    store.messages[ConversationAnswerId] =
        MakeMessage(store, ConversationAnswerId, 2, ConversationReplyId, bd::Message::PARENT_RELATION_REPLY_ALL,
                    "RE: RE: Quarterly plan", "<p>Then we go ahead.</p>", "2026-03-02 10:30:00",
                    ConversationAnswerPermissions);
    Address(store, ConversationAnswerId, 1, bd::Message::TO, true);
    Address(store, ConversationAnswerId, FirstNameOnlyUserId, bd::Message::CC, true);
}

void AddDemoAddressedDraft(DemoStore& store)
{
    // Budget is a copy of the welcome document with a new id, name and body, so it keeps that
    // document's folder and owner.
    bd::Document budget = store.documents.at(DemoWelcomeDocumentId);
    budget.set_document_id(DemoBudgetDocumentId);
    budget.set_document_name("Budget");
    budget.set_document_body("<p>Figures for the year.</p>");
    store.documents[DemoBudgetDocumentId] = budget;

    bd::DocumentKey key;
    // Takes the last key on Plan held by user 2 as the template; if there is none, the key starts
    // empty and only the fields set below are filled.
    for (const bd::DocumentKey& given : store.documentKeys) {
        if (given.document_key_document().document_id() == DemoPlanDocumentId &&
            given.document_key_user().user_id() == DraftToUserId) {
            key = given;
        }
    }
    key.mutable_document_key_document()->set_document_id(DemoBudgetDocumentId);
    key.mutable_document_key_document()->set_document_name("Budget");
    *key.mutable_document_key_user() = store.accounts.at(DraftToUserId).user;
    *key.mutable_document_key_owner() = store.accounts.at(1).user;
    // Only user 2 gets a key to Budget, so Ada (user 3) on Cc has none.
    store.documentKeys.push_back(key);

    Address(store, DraftMessageId, DraftToUserId, bd::Message::TO, true);
    Address(store, DraftMessageId, DraftCcUserId, bd::Message::CC, true);

    // The draft's attachment is Plan, not Budget, dated at the draft's creation.
    bd::MessageDocument attachment;
    attachment.set_message_document_message_id(DraftMessageId);
    attachment.set_message_document_document_id(DemoPlanDocumentId);
    attachment.set_message_document_properties(0);
    attachment.set_message_document_creation_date(store.messages.at(DraftMessageId).message_creation_date());
    store.messageDocuments.push_back(attachment);
}

std::vector<std::int32_t> AddGeneratedMessages(DemoStore& store, std::int32_t messageFolderId, int count)
{
    // The author is the folder's owner, or user 1 when the id is not in store.messageFolders.
    const auto folder = store.messageFolders.find(messageFolderId);
    const std::int32_t author = folder != store.messageFolders.end() ? folder->second.message_folder_user_id() : 1;
    std::vector<std::int32_t> ids;
    // A negative count reserves nothing and the loop runs zero times, so the list comes back
    // empty.
    ids.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        // Ids come from the store's shared counter, so they do not collide with other ids drawn
        // from nextId.
        const std::int32_t id = store.nextId++;
        char subject[48];
        std::snprintf(subject, sizeof subject, "Generated message %d", i);
        // One minute apart, so that every row sorts to a place of its own.
        char created[32];
        // Minute, hour, day (1 to 28) and month carry into each other: i = 1500 gives 2026-01-02
        // 01:00:00. Dates stay distinct for up to 12 * 40320 messages and repeat after that.
        std::snprintf(created, sizeof created, "2026-%02d-%02d %02d:%02d:00", 1 + (i / 40320) % 12,
                      1 + (i / 1440) % 28, (i / 60) % 24, i % 60);
        // 0x7F9 is the same permission word as ConversationOpeningPermissions.
        bd::Message message = MakeMessage(store, id, author, RootParentId, bd::Message::PARENT_RELATION_NONE,
                                          subject, "<p>Generated.</p>", created, 0x7F9);
        // MakeMessage puts the message in the author's own message folder; this moves it into the
        // requested one.
        message.set_message_folder_id(messageFolderId);
        store.messages[id] = message;
        // Each generated message is addressed to user 2 as read.
        Address(store, id, 2, bd::Message::TO, false);
        ids.push_back(id);
    }
    return ids;
}

}  // namespace testserver
