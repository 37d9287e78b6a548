/*
 * Builds the insert requests of new messages, replies, forwards and replies to all. CreatedMessage
 * fills the fields common to all of them from the session user. Answer adds what an answer takes
 * over from the received message: parent, relation, folder, subject and permissions. ReplyRequest
 * and ReplyToAllRequest then append addressee rows through AddAddressee. Each public builder reads
 * the clock once and passes that text down, so a request's dates and its rows' creation dates are
 * the same.
 */
#include "createdmessage.h"

#include <set>

#include "clock.h"
#include "dbid.h"
#include "dbtimestamp.h"

namespace common {

namespace {

namespace bd = brel::data;

// Bits 0 to 10 are the message permissions; anything above them is not the
// received message's to pass on.
constexpr std::uint32_t MessagePermissionBits = 0x7FF;

// Universal time in the database's text form, so the stored time does not depend on the machine's
// zone.
std::string Now()
{
    return DbTimestamp(utils::Clock::universalTime()).toDbString();
}

// A user without an id counts as 0, both in the addressee rows and in the duplicate check.
std::int32_t IdOrZero(const bd::User& user)
{
    return user.has_user_id() ? user.user_id() : 0;
}

// The fields every created message carries, whatever made it.
bd::Message CreatedMessage(const bd::User& sessionUser, const std::string& activeRegion, const std::string& now,
                           std::uint32_t permissions)
{
    bd::Message message;
    message.set_message_id(DbId::m_NullId);
    // The message's own user id is the session user's, or 0 when that user has none; the sender
    // field below is a full copy of the session user.
    message.set_message_user_id(IdOrZero(sessionUser));
    message.set_message_description("");
    message.set_message_properties(0);
    // Both dates take the same now, so a new message starts with equal creation and modification
    // dates.
    message.set_message_creation_date(now);
    message.set_message_modification_date(now);
    message.set_message_body("");
    message.set_message_body_format(0);
    auto* descriptor = message.mutable_message_security_descriptor();
    descriptor->set_active(1);
    descriptor->set_active_region(activeRegion);
    descriptor->set_active_from("00:00:00");
    descriptor->set_active_to("00:00:00");
    descriptor->set_audits(0);
    descriptor->set_password("");
    descriptor->set_permissions(permissions);
    descriptor->set_session_duration(0);
    descriptor->set_expiration_date(DbTimestamp::m_MaxTimestamp);
    descriptor->set_expiration_action(0);
    *message.mutable_message_sender() = sessionUser;
    return message;
}

bd::InsertMessageRequest Answer(const bd::User& sessionUser, const std::string& activeRegion,
                                const bd::Message& received, bd::Message::rfield relation, const std::string& now)
{
    // Only bits 0 to 10 carry over, e.g. 0x1803 becomes 0x3; without a descriptor the answer
    // starts with no permissions.
    const std::uint32_t permissions =
        received.has_message_security_descriptor()
            ? received.message_security_descriptor().permissions() & MessagePermissionBits
            : 0;
    bd::InsertMessageRequest request;
    bd::Message& message = *request.mutable_message();
    message = CreatedMessage(sessionUser, activeRegion, now, permissions);
    // Files the answer in the received message's user folder, or in folder 0 when it has none.
    message.set_message_folder_id(received.has_message_user_message_folder_id()
                                      ? received.message_user_message_folder_id()
                                      : 0);
    // Links the answer under the received message; the relation tells a reply, a forward and a
    // reply to all apart.
    message.set_message_parent_id(received.message_id());
    message.set_message_parent_relation(relation);
    message.set_message_subject(ReplySubject(received));
    return request;
}

void AddAddressee(bd::InsertMessageRequest& request, std::int32_t userId, std::int32_t messageFolderId,
                  bd::Message::ufield field, const std::string& now)
{
    // Appends one addressee row per call, in call order.
    bd::Message& row = *request.add_message_user();
    row.set_message_user_user_id(userId);
    row.set_message_user_field(field);
    row.set_message_user_message_folder_id(messageFolderId);
    row.set_message_user_properties(0);
    row.set_message_user_creation_date(now);
}

}  // namespace

std::string ReplySubject(const bd::Message& received)
{
    return "RE: " + received.message_subject();
}

std::optional<bd::InsertMessageRequest> NewMessageRequest(const bd::User& sessionUser,
                                                          const std::string& activeRegion, std::int32_t folderId,
                                                          const QString& subject, std::uint32_t permissions)
{
    // Trims first, so a subject of only spaces gives nothing and "  Plan " is stored as "Plan".
    const QString trimmed = subject.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    bd::InsertMessageRequest request;
    bd::Message& message = *request.mutable_message();
    message = CreatedMessage(sessionUser, activeRegion, Now(), permissions);
    message.set_message_folder_id(folderId);
    // A new message hangs at the root, with no parent relation.
    message.set_message_parent_id(DbId::m_RootId);
    message.set_message_parent_relation(bd::Message::PARENT_RELATION_NONE);
    message.set_message_subject(trimmed.toStdString());
    return request;
}

bd::InsertMessageRequest ReplyRequest(const bd::User& sessionUser, const std::string& activeRegion,
                                      const bd::Message& received)
{
    // One clock reading serves both the message and its addressee row.
    const std::string now = Now();
    bd::InsertMessageRequest request =
        Answer(sessionUser, activeRegion, received, bd::Message::PARENT_RELATION_REPLY, now);
    const bd::User& sender = received.message_sender();
    // Without the sender's folder the row names none, and the server files the
    // reply where the sender keeps new messages; folder 0 would be a real id.
    AddAddressee(request, received.message_user_id(),
                 sender.has_user_message_folder_id() ? sender.user_message_folder_id() : DbId::m_NullId,
                 bd::Message::TO, now);
    return request;
}

bd::InsertMessageRequest ForwardRequest(const bd::User& sessionUser, const std::string& activeRegion,
                                        const bd::Message& received)
{
    return Answer(sessionUser, activeRegion, received, bd::Message::PARENT_RELATION_FORWARD, Now());
}

std::vector<bd::User> ReplyToAllAddressees(const bd::User& sessionUser, const bd::Message& received,
                                           const std::vector<bd::User>& toAddressees,
                                           const std::vector<bd::User>& ccAddressees)
{
    const bd::User& sender = received.message_sender();
    std::vector<bd::User> addressees{sender};
    // The server keeps one addressee row per user and message; a second row
    // for the same user would be refused or delivered twice.
    std::set<std::int32_t> addressed = {IdOrZero(sender), IdOrZero(sessionUser)};
    for (const auto* list : {&toAddressees, &ccAddressees}) {
        for (const bd::User& user : *list) {
            if (addressed.insert(IdOrZero(user)).second) {
                addressees.push_back(user);
            }
        }
    }
    return addressees;
}

bd::InsertMessageRequest ReplyToAllRequest(const bd::User& sessionUser, const std::string& activeRegion,
                                           const bd::Message& received,
                                           const std::vector<bd::User>& toAddressees,
                                           const std::vector<bd::User>& ccAddressees)
{
    const std::string now = Now();
    bd::InsertMessageRequest request =
        Answer(sessionUser, activeRegion, received, bd::Message::PARENT_RELATION_REPLY_ALL, now);
    // Only the first row, the sender's, goes on To; every later row goes on Cc.
    bd::Message::ufield field = bd::Message::TO;
    for (const bd::User& user : ReplyToAllAddressees(sessionUser, received, toAddressees, ccAddressees)) {
        AddAddressee(request, IdOrZero(user), user.has_user_message_folder_id() ? user.user_message_folder_id() : 0,
                     field, now);
        field = bd::Message::CC;
    }
    return request;
}

}  // namespace common
