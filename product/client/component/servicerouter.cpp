/*
 * Turns bus traffic into audit lines as it passes between hubs. A reply whose major opcode has a
 * row in ReplyRoutes, or a move of a received message's user copy, first yields an AuditEvent.
 * That event carries the route's minor code and a line built by the matching log-event class, and
 * then the reply itself goes on down. Requests with a row in RequestRoutes are only audited and go
 * no further; all other requests pass up unchanged. Line building is guarded, so a failing log
 * event gives an empty line rather than holding the reply back.
 */
#include "servicerouter.h"

#include <exception>
#include <cstddef>

#include <QtDebug>

#include "actionlogevents.h"
#include "deletelogevents.h"
#include "evcode.h"
#include "insertlogevents.h"
#include "logonlogevents.h"
#include "movedmessage.h"
#include "selectlogevents.h"
#include "updatelogevents.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"

namespace {

// Builds the log-event object from the whole exchange and calls it for its text; each
// instantiation fits the ReplyLineMaker pointer type, so it can sit in a route table.
template <class Event>
std::string ReplyLine(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                      common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply)
{
    Event event(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, nullptr);
    return event();
}

// The request-only counterpart, fitting RequestLineMaker.
template <class Event>
std::string RequestLine(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request)
{
    Event event(majorOpcode, minorOpcode, request, nullptr);
    return event();
}

// A move asks the server for the message id and the new folder only; its
// line names the message by the subject the moving window holds. The move
// of a received message changes only the user's copy, yet it is the message
// that went elsewhere: both are audited as an update of the message.
std::string UpdateMessageLine(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                              common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply)
{
    // Any minor opcode other than a move is audited from the request as it came.
    if (minorOpcode != common::MoveMessage)
        return ReplyLine<UpdateMessageLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
    // Both kinds of move are reshaped into one UpdateMessageRequest, so a single event class reads
    // them.
    brel::data::UpdateMessageRequest audited;
    bool parsed = false;
    if (majorOpcode == common::UpdateMessageUser) {
        brel::data::UpdateMessageUserRequest move;
        parsed = move.ParseFromString(request);
        if (parsed && move.has_message()) {
            brel::data::Message& message = *audited.mutable_message();
            message = move.message();
            // A user's copy may carry only message_user_message_id; copying it into message_id
            // lets the subject lookup below find the message.
            if (!message.has_message_id() && message.has_message_user_message_id())
                message.set_message_id(message.message_user_message_id());
        }
    } else {
        // Under UpdateMessage the request already has the audited shape.
        parsed = audited.ParseFromString(request);
    }
    // A subject already present is kept; SubjectOf may return null, and the message then stays
    // without one.
    if (parsed && audited.has_message() && audited.message().has_message_id()
        && !audited.message().has_message_subject()) {
        if (const std::string* subject = MovedMessage::SubjectOf(audited.message().message_id()))
            audited.mutable_message()->set_message_subject(*subject);
    }
    // What does not parse goes to the event as it came, which warns of it.
    std::string named;
    // A failed serialization also falls back to the original request.
    if (!parsed || !audited.SerializeToString(&named))
        named = request;
    return ReplyLine<UpdateMessageLogEvent>(majorOpcode, minorOpcode, named, majorErcode, minorErcode, reply);
}

using ReplyLineMaker = std::string (*)(common::Opcode, common::Opcode, const std::string&, common::Ercode,
                                       common::Ercode, const std::string&);
using RequestLineMaker = std::string (*)(common::Opcode, common::Opcode, const std::string&);

// One table row: the major opcode to match, the minor code of the AuditEvent, and the function
// that builds its line.
template <class Maker>
struct Route {
    common::Opcode major;
    common::Evcode auditMinor;
    Maker line;
};

// Searched linearly, with the first matching major opcode taken, so a repeated opcode would hide
// later rows. UpdateMessage uses UpdateMessageLine for its move handling.
const Route<ReplyLineMaker> ReplyRoutes[] = {
    {common::AuthenticateUser, common::AuthenticateUserEvent, &ReplyLine<AuthenticateUserLogEvent>},
    {common::TerminateUserSession, common::TerminateUserSessionEvent, &ReplyLine<TerminateUserSessionLogEvent>},
    {common::DeleteDocument, common::DeleteDocumentEvent, &ReplyLine<DeleteDocumentLogEvent>},
    {common::DeleteFolder, common::DeleteFolderEvent, &ReplyLine<DeleteFolderLogEvent>},
    {common::DeleteMessageDocument, common::DeleteMessageDocumentEvent, &ReplyLine<DeleteMessageDocumentLogEvent>},
    {common::DeleteMessage, common::DeleteMessageEvent, &ReplyLine<DeleteMessageLogEvent>},
    {common::DeleteMessageUser, common::DeleteMessageUserEvent, &ReplyLine<DeleteMessageUserLogEvent>},
    {common::InsertDocumentKey, common::InsertDocumentKeyEvent, &ReplyLine<InsertDocumentKeyLogEvent>},
    {common::InsertDocument, common::InsertDocumentEvent, &ReplyLine<InsertDocumentLogEvent>},
    {common::InsertFolderKey, common::InsertFolderKeyEvent, &ReplyLine<InsertFolderKeyLogEvent>},
    {common::InsertFolder, common::InsertFolderEvent, &ReplyLine<InsertFolderLogEvent>},
    {common::InsertMessageDocument, common::InsertMessageDocumentEvent, &ReplyLine<InsertMessageDocumentLogEvent>},
    {common::InsertMessage, common::InsertMessageEvent, &ReplyLine<InsertMessageLogEvent>},
    {common::InsertMessageUser, common::InsertMessageUserEvent, &ReplyLine<InsertMessageUserLogEvent>},
    {common::SelectDocument, common::SelectDocumentEvent, &ReplyLine<SelectDocumentLogEvent>},
    {common::SelectFolder, common::SelectFolderEvent, &ReplyLine<SelectFolderLogEvent>},
    {common::SelectMessage, common::SelectMessageEvent, &ReplyLine<SelectMessageLogEvent>},
    {common::SelectUser, common::SelectUserEvent, &ReplyLine<SelectUserLogEvent>},
    {common::UpdateDocument, common::UpdateDocumentEvent, &ReplyLine<UpdateDocumentLogEvent>},
    {common::UpdateFolder, common::UpdateFolderEvent, &ReplyLine<UpdateFolderLogEvent>},
    {common::UpdateMessage, common::UpdateMessageEvent, &UpdateMessageLine},
};

// Of the user's copy of a received message only a move is audited: marking
// it read changes nothing anyone else sees.
const Route<ReplyLineMaker> ReceivedMessageMoveRoute{common::UpdateMessageUser, common::UpdateMessageEvent,
                                                     &UpdateMessageLine};

// Opcodes that exist only to be audited; receiveRequest consumes them.
const Route<RequestLineMaker> RequestRoutes[] = {
    {common::LogEventCopyDocumentToClipboard, common::CopyDocumentToClipboardEvent, &RequestLine<CopyDocumentToClipboardLogEvent>},
    {common::LogEventCopyMessageToClipboard, common::CopyMessageToClipboardEvent, &RequestLine<CopyMessageToClipboardLogEvent>},
    {common::LogEventExportDocumentToPdfFile, common::ExportDocumentToPdfFileEvent, &RequestLine<ExportDocumentToPdfFileLogEvent>},
    {common::LogEventExportDocumentToTextFile, common::ExportDocumentToTextFileEvent, &RequestLine<ExportDocumentToTextFileLogEvent>},
    {common::LogEventExportMessageToPdfFile, common::ExportMessageToPdfFileEvent, &RequestLine<ExportMessageToPdfFileLogEvent>},
    {common::LogEventExportMessageToTextFile, common::ExportMessageToTextFileEvent, &RequestLine<ExportMessageToTextFileLogEvent>},
    {common::LogEventPasteDocumentFromClipboard, common::PasteDocumentFromClipboardEvent, &RequestLine<PasteDocumentFromClipboardLogEvent>},
    {common::LogEventPasteMessageFromClipboard, common::PasteMessageFromClipboardEvent, &RequestLine<PasteMessageFromClipboardLogEvent>},
    {common::LogEventPrintDocument, common::PrintDocumentEvent, &RequestLine<PrintDocumentLogEvent>},
    {common::LogEventPrintMessage, common::PrintMessageEvent, &RequestLine<PrintMessageLogEvent>},
};

// Returns null when no row matches; N is deduced from the array, so adding a row needs no count.
template <class Maker, std::size_t N>
const Route<Maker>* FindRoute(const Route<Maker> (&routes)[N], common::Opcode major)
{
    for (const Route<Maker>& route : routes) {
        if (route.major == major) {
            return &route;
        }
    }
    return nullptr;
}

// An event that cannot be built (the host name cannot be read) must not hold
// the reply back, or windows would miss a save or a close: the line is then
// empty and the reason goes to the warnings.
template <class Make>
std::string GuardedLine(Make make)
{
    // Only std::exception is caught; anything else still leaves the slot.
    try {
        return make();
    } catch (const std::exception& error) {
        qWarning("Audit line abandoned: %s", error.what());
        return {};
    }
}

}  // namespace

ServiceRouter::ServiceRouter(QObject* parent) : AbstractServiceRouter(parent) {}

ServiceRouter::~ServiceRouter() = default;

void ServiceRouter::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                 const std::string& request, const common::Ercode majorErcode,
                                 const common::Ercode minorErcode, const std::string& reply)
{
    // UpdateMessageUser has no row, so only the override below audits it; its other minor opcodes,
    // such as marking read, pass with no line.
    const Route<ReplyLineMaker>* route = FindRoute(ReplyRoutes, majorOpcode);
    if (majorOpcode == common::UpdateMessageUser && minorOpcode == common::MoveMessage)
        route = &ReceivedMessageMoveRoute;
    if (route != nullptr) {
        const std::string line = GuardedLine(
            [&] { return route->line(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply); });
        // With direct connections, audit receivers get the line before any window sees the reply;
        // an empty line is still sent.
        emit deliverEvent(common::AuditEvent, route->auditMinor, line);
    }
    // Every reply goes on, audited or not.
    emit deliverReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
}

void ServiceRouter::receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                   const std::string& request)
{
    // Audit requests stay on the client: the server never sees them.
    if (const auto* route = FindRoute(RequestRoutes, majorOpcode)) {
        // The event goes out even when the guarded line came back empty.
        const std::string line = GuardedLine([&] { return route->line(majorOpcode, minorOpcode, request); });
        emit deliverEvent(common::AuditEvent, route->auditMinor, line);
        // Returning here keeps the audit request from travelling up to the server.
        return;
    }
    // Everything else goes up unchanged toward the service hub.
    emit deliverRequest(majorOpcode, minorOpcode, request);
}
