/*
 * Builds the serialized protobuf bodies that the audit event tests feed to their events: each
 * helper fills one request or reply with the ids, names or subjects that a test row then expects
 * to see in its log line, and returns SerializeAsString(). The fixed-shape requests are plain
 * inline functions. NewId, Ids and ReturnCode take a reply type or pointers to its member
 * functions, so one body covers several reply classes. DocumentAction and MessageAction do the
 * same for the clipboard, export and print requests. Nothing is kept between calls; each call
 * builds a fresh message.
 */
#pragma once

// Request and reply bodies that pass every test of their audit event, one
// record each, named and with ids that tell the records apart in a line.

#include <initializer_list>
#include <string>

#include "authenticateuserreply3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderkeyrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "logeventcopydocumenttoclipboardrequest3.pb.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "logeventexportdocumenttopdffilerequest3.pb.h"
#include "logeventexportdocumenttotextfilerequest3.pb.h"
#include "logeventexportmessagetopdffilerequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventpastedocumentfromclipboardrequest3.pb.h"
#include "logeventpastemessagefromclipboardrequest3.pb.h"
#include "logeventprintdocumentrequest3.pb.h"
#include "logeventprintmessagerequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectuserreply3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"

namespace auditbody {

// The id and name are what a delete-document line shows as cn1 and cs1; DeleteDocument(512,
// "Budget") is expected as cn1=512 and cs1=Budget.
inline std::string DeleteDocument(int id, const std::string& name)
{
    brel::data::DeleteDocumentRequest request;
    request.set_document_id(id);
    request.set_document_name(name);
    return request.SerializeAsString();
}

// The name is set even when empty, so a row can pass an id of 0 and still carry "Old" for the
// event to leave out without its details bit.
inline std::string DeleteFolder(int id, const std::string& name)
{
    brel::data::DeleteFolderRequest request;
    request.set_folder_id(id);
    request.set_folder_name(name);
    return request.SerializeAsString();
}

// Both ids sit directly in the request, with no nested record; the line lists the message id as
// cn1 and the document id as cn2.
inline std::string DeleteMessageDocument(int messageId, int documentId)
{
    brel::data::DeleteMessageDocumentRequest request;
    request.set_message_document_message_id(messageId);
    request.set_message_document_document_id(documentId);
    return request.SerializeAsString();
}

inline std::string DeleteMessage(int id, const std::string& subject)
{
    brel::data::DeleteMessageRequest request;
    request.set_message_id(id);
    request.set_message_subject(subject);
    return request.SerializeAsString();
}

// The DeleteMessageUserBothNull row passes the smallest int32 for both ids to reach the case where
// the event writes no line.
inline std::string DeleteMessageUser(int messageId, int userId)
{
    brel::data::DeleteMessageUserRequest request;
    request.set_message_user_message_id(messageId);
    request.set_message_user_user_id(userId);
    return request.SerializeAsString();
}

// The names are fixed and only the id varies, so the two key requests tell their users apart by id
// alone (3 and 4). The rows expect the names as cs2, cs3 and cs4.
inline void NameUser(brel::data::User& user, int id)
{
    user.set_user_id(id);
    user.set_user_last_name("Doe");
    user.set_user_first_name("Jane");
    user.set_user_middle_name("Q");
}

// Document 512 "Budget" and user 3 give cn1, cn2 and cs1 to cs4 of the insert document key line.
inline std::string InsertDocumentKey()
{
    brel::data::InsertDocumentKeyRequest request;
    auto* key = request.mutable_document_key();
    key->mutable_document_key_document()->set_document_id(512);
    key->mutable_document_key_document()->set_document_name("Budget");
    // The user record is filled in place through the mutable pointer, so it becomes part of the
    // key that the request owns.
    NameUser(*key->mutable_document_key_user(), 3);
    return request.SerializeAsString();
}

// Folder 7 "Plans" with user 4, a different user from the document key.
inline std::string InsertFolderKey()
{
    brel::data::InsertFolderKeyRequest request;
    auto* key = request.mutable_folder_key();
    key->mutable_folder_key_folder()->set_folder_id(7);
    key->mutable_folder_key_folder()->set_folder_name("Plans");
    NameUser(*key->mutable_folder_key_user(), 4);
    return request.SerializeAsString();
}

// Only the name is set, because an insert line takes its id from the reply:
// InsertDocument("Budget") with InsertedDocument(512) is expected as cn1=512 cs1=Budget.
inline std::string InsertDocument(const std::string& name)
{
    brel::data::InsertDocumentRequest request;
    request.mutable_document()->set_document_name(name);
    return request.SerializeAsString();
}

inline std::string InsertFolder(const std::string& name)
{
    brel::data::InsertFolderRequest request;
    request.mutable_folder()->set_folder_name(name);
    return request.SerializeAsString();
}

inline std::string InsertMessage(const std::string& subject)
{
    brel::data::InsertMessageRequest request;
    request.mutable_message()->set_message_subject(subject);
    return request.SerializeAsString();
}

// The two ids go into the nested message_document record, unlike the delete request, which holds
// them directly.
inline std::string InsertMessageDocument(int messageId, int documentId)
{
    brel::data::InsertMessageDocumentRequest request;
    request.mutable_message_document()->set_message_document_message_id(messageId);
    request.mutable_message_document()->set_message_document_document_id(documentId);
    return request.SerializeAsString();
}

// The nested record holding the message-user ids is reached through mutable_message(), as the
// request type names it.
inline std::string InsertMessageUser(int messageId, int userId)
{
    brel::data::InsertMessageUserRequest request;
    request.mutable_message()->set_message_user_message_id(messageId);
    request.mutable_message()->set_message_user_user_id(userId);
    return request.SerializeAsString();
}

// A reply that carries the new record's id and says it was carried out.
template <class Reply>
std::string NewId(void (Reply::*setId)(std::int32_t), int id)
{
    // setId points at the reply's id setter, so NewId(&InsertDocumentReply::set_document_id, 512)
    // gives a reply with document id 512.
    Reply reply;
    (reply.*setId)(id);
    // The rows pair a return code of 1 with outcome=success.
    reply.set_return_code(1);
    return reply.SerializeAsString();
}

inline std::string InsertedDocument(int id)
{
    return NewId(&brel::data::InsertDocumentReply::set_document_id, id);
}

inline std::string InsertedFolder(int id)
{
    return NewId(&brel::data::InsertFolderReply::set_folder_id, id);
}

inline std::string InsertedMessage(int id)
{
    return NewId(&brel::data::InsertMessageReply::set_message_id, id);
}

// Adds one record per id in list order and keeps duplicates: FolderIds({7, 12, -130, 7}) makes
// four folders, listed as "7, 12, -130, 7". An empty list gives a reply with no records.
template <class Reply, class Record>
std::string Ids(Record* (Reply::*add)(), void (Record::*setId)(std::int32_t), std::initializer_list<int> ids)
{
    Reply reply;
    for (const int id : ids) {
        ((reply.*add)()->*setId)(id);
    }
    return reply.SerializeAsString();
}

inline std::string DocumentIds(std::initializer_list<int> ids)
{
    return Ids(&brel::data::SelectDocumentReply::add_document, &brel::data::Document::set_document_id, ids);
}

inline std::string FolderIds(std::initializer_list<int> ids)
{
    return Ids(&brel::data::SelectFolderReply::add_folder, &brel::data::Folder::set_folder_id, ids);
}

inline std::string MessageIds(std::initializer_list<int> ids)
{
    return Ids(&brel::data::SelectMessageReply::add_message, &brel::data::Message::set_message_id, ids);
}

inline std::string UserIds(std::initializer_list<int> ids)
{
    return Ids(&brel::data::SelectUserReply::add_user, &brel::data::User::set_user_id, ids);
}

// An empty name or description is left unset rather than set to an empty string, so
// UpdateDocument(5, "", "a=b") carries only the id and the description. The event then logs
// documentDescription in place of documentName.
inline std::string UpdateDocument(int id, const std::string& name, const std::string& description)
{
    brel::data::UpdateDocumentRequest request;
    request.mutable_document()->set_document_id(id);
    if (!name.empty()) {
        request.mutable_document()->set_document_name(name);
    }
    if (!description.empty()) {
        request.mutable_document()->set_document_description(description);
    }
    return request.SerializeAsString();
}

// Unlike UpdateDocument, the name is set even when empty.
inline std::string UpdateFolder(int id, const std::string& name)
{
    brel::data::UpdateFolderRequest request;
    request.mutable_folder()->set_folder_id(id);
    request.mutable_folder()->set_folder_name(name);
    return request.SerializeAsString();
}

inline std::string UpdateMessage(int id, const std::string& subject)
{
    brel::data::UpdateMessageRequest request;
    request.mutable_message()->set_message_id(id);
    request.mutable_message()->set_message_subject(subject);
    return request.SerializeAsString();
}

// A change reply: a return code, and nothing else unless the server adds it.
template <class Reply>
std::string ReturnCode(int returnCode)
{
    // Only the return code is set, so one template covers every change reply.
    // ReturnCode<DeleteMessageUserReply>(0) is logged as a refusal, while
    // ReturnCode<DeleteDocumentReply>(0) still counts as done.
    Reply reply;
    reply.set_return_code(returnCode);
    return reply.SerializeAsString();
}

// An audit request of a copy, export, paste or print of a document.
template <class Request>
std::string DocumentAction(int id, const std::string& name, int size)
{
    // The size is set as given, including negative values: the paste row passes -5 and expects
    // in=-5, while the copy rows pass 12 and expect out=12.
    Request request;
    request.mutable_document()->set_document_id(id);
    request.mutable_document()->set_document_name(name);
    request.set_size(size);
    return request.SerializeAsString();
}

// The same for a message.
template <class Request>
std::string MessageAction(int id, const std::string& subject, int size)
{
    // The message counterpart of DocumentAction, with the subject in place of the name; the line
    // labels it messageSubject.
    Request request;
    request.mutable_message()->set_message_id(id);
    request.mutable_message()->set_message_subject(subject);
    request.set_size(size);
    return request.SerializeAsString();
}

}  // namespace auditbody
