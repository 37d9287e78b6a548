#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>

#include "document3.pb.h"
#include "message3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "user3.pb.h"
#include "users3.pb.h"

class TextReader;

// Accepted by SelectMessageUsers for its callers' sake; the request is the
// same either way, and callers that must leave out the session user filter
// the result themselves.
enum ExcludeUserOption : int {
    IncludeSessionUser = 0,
    ExcludeSessionUser = 1,
};

// "RE: " and the message's subject, for a reply, a reply to all and a forward.
QString FormatMessageReplySubject(const brel::data::Message& message);

// The users' alphabetical names joined by "; ", in list order; a user without
// a first or a last name leaves an empty place.
QString FormatUserNames(const brel::data::Users& users);

// The recipients of the message-user rows the request selects, in reply
// order (an empty user for a row without one); none when no reply arrived or
// it did not parse.
std::optional<brel::data::Users> SelectMessageRecipients(const brel::data::SelectMessageUserRequest& request);

// The documents attached to the message, in reply order; none when the server
// refused or could not be reached. A refusal's empty body parses as an empty
// list, so only the error codes tell it from a message without attachments.
std::optional<std::vector<brel::data::Document>> SelectMessageAttachments(std::int32_t messageId);

// The users entered in one addressee field of the message, as the server has
// them now; an empty list when the look-up fails.
brel::data::Users SelectMessageUsers(const brel::data::Message& message, brel::data::Message_ufield field,
                                     ExcludeUserOption option);

// One entry of a conversation: a header block (From, Created, Modified,
// Subject, To and, when there is one, Cc) above the message's own rich text.
QString FormatMessageReplyContent(const brel::data::Message& message);

// Renders a message with the earlier messages of its conversation into a
// read-only text view, each message only as far as its own permissions
// allow. The four filter flags, always in the order copy, text export, PDF
// export, print, each leave out the messages that lack that permission.
class MessageViewer {
public:
    MessageViewer();
    virtual ~MessageViewer();
    MessageViewer(const MessageViewer&) = delete;
    MessageViewer& operator=(const MessageViewer&) = delete;

    static bool canDisplayMessage(const brel::data::Message& message, bool copy, bool textExport, bool pdfExport,
                                  bool print);

    // The whole text (the message's own entry, then its chain) and the chain
    // text alone, as HTML.
    std::pair<QString, QString> getMessageChain(const brel::data::Message& message, bool copy, bool textExport,
                                                bool pdfExport, bool print) const;

    // The earlier messages of the conversation alone, as far as the filters
    // let them through.
    QString getChainText(const brel::data::Message& message, bool copy, bool textExport, bool pdfExport,
                         bool print) const;
    // The message's own entry above its chain; either may be empty.
    static QString joinedMessageChain(const QString& own, const QString& chain);
    // The same, bounded to be shown; simplified, when given, tells whether
    // anything was left out.
    static QString joinMessageChain(const QString& own, const QString& chain, bool* simplified = nullptr);

    // False, with the view emptied, when the conversation could not be read:
    // a view left as it was may show what the filters now leave out.
    bool displayMessageChain(const brel::data::Message& message, bool copy, bool textExport, bool pdfExport,
                             bool print);
    void clearMessageChain();

    TextReader* textReader() const;

protected:
    // A conversation shown was bounded before the view took it in.
    virtual void chainSimplified() {}

private:
    // None when no reply came or it did not parse.
    std::optional<QString> readChainText(const brel::data::Message& message, bool copy, bool textExport,
                                         bool pdfExport, bool print) const;

protected:
    // Owned by the window whose layout takes it; until then by the viewer.
    QPointer<TextReader> m_textReader;
};
