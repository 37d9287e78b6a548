/*
 * Builds the HTML that a message reader shows. Each message becomes a header block followed by its
 * body, and the earlier messages of its conversation, as the server returns them, are joined below
 * it. The selection helpers send direct requests for the recipients of one addressee field and for
 * the attachments; on failure they give nothing or an empty list. MessageViewer passes every
 * message through canDisplayMessage with the same four flags and joins the message's own entry
 * above the chain with a rule. It bounds the whole text and puts it into a TextReader, which it
 * owns until a layout reparents it.
 */
#include "messageviewer.h"

#include <string>

#include "createdmessage.h"
#include "dbtimestamp.h"
#include "directrequest.h"
#include "messagereader.h"
#include "opcode.h"
#include "selectmessagedocumentreply3.pb.h"
#include "selectmessagedocumentrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "textreader.h"
#include "userreader.h"
#include "utils.h"
#include "waitcursor.h"

namespace {

// Names, subjects and dates are text that other users wrote or the server
// sent: escaped, none of them can open a tag of its own in the entry.
QString Escaped(const std::string& text)
{
    return utils::FromUtf8(text).toHtmlEscaped();
}

QString LocalDate(bool present, const std::string& stored)
{
    // A date the message does not carry shows as an empty string. Only a present one is parsed and
    // converted to local display time.
    return present ? QString::fromStdString(DbTimestamp(stored).toLocalDisplayString(nullptr)) : QString();
}

// Both readChainText and joinedMessageChain put this between entries, so each message in the
// conversation sits under a horizontal rule.
const QString EntrySeparator = QStringLiteral("<hr>");

} // namespace

QString FormatMessageReplySubject(const brel::data::Message& message)
{
    return utils::FromUtf8(common::ReplySubject(message));
}

QString FormatUserNames(const brel::data::Users& users)
{
    QStringList names;
    // Each user gives one name: three users give three names and two "; " separators.
    names.reserve(users.user_size());
    for (const brel::data::User& user : users.user())
        names.append(utils::FromUtf8(UserReader(user).displayNameAlphabetical()));
    return names.join(QStringLiteral("; "));
}

std::optional<brel::data::Users> SelectMessageRecipients(const brel::data::SelectMessageUserRequest& request)
{
    brel::data::SelectMessageUserReply reply;
    // A failed send yields nothing rather than an empty list, so the caller can tell a failure
    // from an addressee field that is empty.
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectMessageUser, request, reply).succeeded())
        return std::nullopt;
    brel::data::Users users;
    // Each row carries one recipient. A row whose field differs from the requested one is skipped.
    // A row with no field is kept, and so is every row when the request names no field.
    for (const brel::data::Message& row : reply.message()) {
        // A server that answers a field's query with other rows must not
        // show a Bcc user, nor let a reply to all reach him.
        if (request.has_message_user_field() && row.has_message_user_field() &&
            row.message_user_field() != request.message_user_field())
            continue;
        *users.add_user() = row.message_recipient();
    }
    return users;
}

std::optional<std::vector<brel::data::Document>> SelectMessageAttachments(std::int32_t messageId)
{
    brel::data::SelectMessageDocumentRequest request;
    request.set_message_document_message_id(messageId);
    brel::data::SelectMessageDocumentReply reply;
    // Unlike the recipient look-up, success here depends on the reply's error codes, so a refused
    // request gives nothing instead of an empty vector.
    if (!utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectMessageDocument, request, reply)
             .succeeded())
        return std::nullopt;
    std::vector<brel::data::Document> documents;
    documents.reserve(static_cast<std::size_t>(reply.message_document_size()));
    for (const brel::data::MessageDocument& attachment : reply.message_document())
        documents.push_back(attachment.message_document_document());
    return documents;
}

brel::data::Users SelectMessageUsers(const brel::data::Message& message, brel::data::Message_ufield field,
                                     ExcludeUserOption)
{
    brel::data::SelectMessageUserRequest request;
    request.set_message_user_message_id(message.message_id());
    request.set_message_user_field(field);
    // A failed look-up collapses to an empty list, so here a failure and an empty field look the
    // same; SelectMessageRecipients keeps the two apart.
    return SelectMessageRecipients(request).value_or(brel::data::Users());
}

QString FormatMessageReplyContent(const brel::data::Message& message)
{
    // Each entry sends two blocking recipient look-ups, for To and for Cc. A chain of n shown
    // messages therefore costs 2n requests on top of the chain query.
    const MessageReader reader(message);
    const QString from = Escaped(reader.senderDisplayNameAlphabetical());
    const QString to = FormatUserNames(SelectMessageUsers(message, brel::data::Message::TO, IncludeSessionUser))
                           .toHtmlEscaped();
    const brel::data::Users ccUsers = SelectMessageUsers(message, brel::data::Message::CC, IncludeSessionUser);
    const QString cc = FormatUserNames(ccUsers).toHtmlEscaped();
    const QString created = LocalDate(message.has_message_creation_date(), message.message_creation_date())
                                .toHtmlEscaped();
    const QString modified =
        LocalDate(message.has_message_modification_date(), message.message_modification_date()).toHtmlEscaped();
    const QString subject = Escaped(message.message_subject());
    // The body is the message's own rich text, as its editor saved it.
    const QString body = utils::FromUtf8(message.message_body());
    // One pass of arg(): a value that reads like a placeholder stays as it is.
    // A Cc user without a display name still shows that there was a copy.
    if (ccUsers.user_size() > 0) {
        return QStringLiteral("<b>From</b>: %1<br><b>Created</b>: %2<br><b>Modified</b>: %3<br><b>Subject</b>: %4<br>"
                              "<b>To</b>: %5<br><b>Cc</b>: %6<br>%7")
            .arg(from, created, modified, subject, to, cc, body);
    }
    // Without Cc users the Cc line is left out and the body moves up to %6.
    return QStringLiteral("<b>From</b>: %1<br><b>Created</b>: %2<br><b>Modified</b>: %3<br><b>Subject</b>: %4<br>"
                          "<b>To</b>: %5<br>%6")
        .arg(from, created, modified, subject, to, body);
}

MessageViewer::MessageViewer()
    : m_textReader(new TextReader(nullptr))
{
}

MessageViewer::~MessageViewer()
{
    // A window that placed the view in its layout owns it.
    if (m_textReader != nullptr && m_textReader->parent() == nullptr)
        delete m_textReader.data();
}

TextReader* MessageViewer::textReader() const
{
    return m_textReader;
}

bool MessageViewer::canDisplayMessage(const brel::data::Message& message, bool copy, bool textExport,
                                      bool pdfExport, bool print)
{
    const MessageReader reader(message);
    // Viewing permission is always required, and each flag that is set adds one more. With copy
    // and print both true, three permissions must all be granted.
    if (!reader.permission(MessageReader::PermissionViewMessageContents))
        return false;
    if (copy && !reader.permission(MessageReader::PermissionCopyMessageContentsToClipboard))
        return false;
    if (textExport && !reader.permission(MessageReader::PermissionExportMessageContentsToTextFile))
        return false;
    if (pdfExport && !reader.permission(MessageReader::PermissionExportMessageContentsToPdfFile))
        return false;
    return !print || reader.permission(MessageReader::PermissionPrintMessageContents);
}

std::optional<QString> MessageViewer::readChainText(const brel::data::Message& message, bool copy, bool textExport,
                                                    bool pdfExport, bool print) const
{
    brel::data::SelectMessageRequest request;
    // The chain is selected by the message's parent id, and its entries follow in the order of the
    // reply.
    request.set_message_chain_id(message.message_parent_id());
    brel::data::SelectMessageReply reply;
    if (!utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectMessage, request, reply).succeeded())
        return std::nullopt;
    QStringList entries;
    for (const brel::data::Message& earlier : reply.message()) {
        // A message lacking any required permission is dropped without leaving a placeholder, so
        // nothing in the text marks that it is missing.
        if (canDisplayMessage(earlier, copy, textExport, pdfExport, print))
            entries.append(FormatMessageReplyContent(earlier));
    }
    // When every message is filtered out, or none is returned, the result is an empty string, and
    // the read still counts as successful.
    return entries.join(EntrySeparator);
}

QString MessageViewer::getChainText(const brel::data::Message& message, bool copy, bool textExport, bool pdfExport,
                                    bool print) const
{
    // A failed read and an empty chain both become an empty string here.
    return readChainText(message, copy, textExport, pdfExport, print).value_or(QString());
}

QString MessageViewer::joinedMessageChain(const QString& own, const QString& chain)
{
    // Each entry is a QString already: a body that declares a charset of its
    // own must not decide how the other entries are read.
    if (chain.isEmpty())
        return own;
    if (own.isEmpty())
        return chain;
    // For example, own "A" and chain "B" give "A<hr>B". When either side is empty the separator is
    // dropped, so no stray rule appears.
    return own + EntrySeparator + chain;
}

QString MessageViewer::joinMessageChain(const QString& own, const QString& chain, bool* simplified)
{
    // Tables and elements a body leaves open run on into the entries after
    // it, so the nesting is bounded over the whole conversation, not body by
    // body.
    return utils::BoundedRichText(joinedMessageChain(own, chain), simplified);
}

std::pair<QString, QString> MessageViewer::getMessageChain(const brel::data::Message& message, bool copy,
                                                           bool textExport, bool pdfExport, bool print) const
{
    const QString own = canDisplayMessage(message, copy, textExport, pdfExport, print)
                            ? FormatMessageReplyContent(message)
                            : QString();
    const QString chain = getChainText(message, copy, textExport, pdfExport, print);
    // The chain comes back unbounded beside the bounded whole. No simplified flag is collected, so
    // chainSimplified is never called on this path.
    return {joinMessageChain(own, chain), chain};
}

bool MessageViewer::displayMessageChain(const brel::data::Message& message, bool copy, bool textExport,
                                        bool pdfExport, bool print)
{
    // The wait cursor lasts for the whole call, which includes the blocking chain request.
    utils::WaitCursor waitCursor(true);
    const std::optional<QString> chain = readChainText(message, copy, textExport, pdfExport, print);
    if (m_textReader == nullptr)
        return false;
    // Clearing happens before the failure return, and that ordering is what leaves the view empty
    // after a failed read.
    m_textReader->clear();
    if (!chain)
        return false;
    // The own entry is formatted only after the chain has been read, so its recipient look-ups are
    // skipped when the reading fails.
    const QString own = canDisplayMessage(message, copy, textExport, pdfExport, print)
                            ? FormatMessageReplyContent(message)
                            : QString();
    bool simplified = false;
    m_textReader->setHtml(joinMessageChain(own, *chain, &simplified));
    // Only this path reports simplification. MessageReaderView's override forwards it to
    // tellTextSimplified.
    if (simplified)
        chainSimplified();
    return true;
}

void MessageViewer::clearMessageChain()
{
    if (m_textReader != nullptr)
        m_textReader->clear();
}
