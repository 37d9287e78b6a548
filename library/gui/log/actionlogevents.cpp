/*
 * Ten request log events, one for each of copy to clipboard, paste from clipboard, export to a PDF
 * file, export to a text file and print, each for a document or a message. Each constructor sets
 * the event's class id, translated name and severity on top of what RequestLogEvent sets, and adds
 * the count under "cnt". Each handleEvent passes its generated request type to the base's document
 * or message handler, together with whether a name is required and which way the data goes. The
 * document and message forms of an action differ only in class id, translation context, handler
 * and request type.
 */
#include "actionlogevents.h"

#include <QCoreApplication>

#include "dbid.h"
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


// The fields are set in the body, after the base constructor has run, so they replace any value
// the base gave them. The name is looked up in the class's own translation context under the key
// "Name", so each class needs its own translation; without one, the event is named "Name".
CopyDocumentToClipboardLogEvent::CopyDocumentToClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    m_cefDeviceEventClassId = 4;
    m_cefName = QCoreApplication::translate("CopyDocumentToClipboardLogEvent", "Name").toStdString();
    m_cefSeverity = 7;
    // count() is read once, here, so the pair holds the value it has at construction.
    addKeyValuePair("cnt", count());
}

CopyDocumentToClipboardLogEvent::~CopyDocumentToClipboardLogEvent() = default;

// Same as the document copy except for class id 5, its translation context and, in handleEvent,
// the message handler.
CopyMessageToClipboardLogEvent::CopyMessageToClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    m_cefDeviceEventClassId = 5;
    m_cefName = QCoreApplication::translate("CopyMessageToClipboardLogEvent", "Name").toStdString();
    m_cefSeverity = 7;
    addKeyValuePair("cnt", count());
}

CopyMessageToClipboardLogEvent::~CopyMessageToClipboardLogEvent() = default;

// The four exports take ids 19 to 22 in the order document PDF, document text, message PDF,
// message text.
ExportDocumentToPdfFileLogEvent::ExportDocumentToPdfFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    m_cefDeviceEventClassId = 19;
    m_cefName = QCoreApplication::translate("ExportDocumentToPdfFileLogEvent", "Name").toStdString();
    m_cefSeverity = 7;
    addKeyValuePair("cnt", count());
}

ExportDocumentToPdfFileLogEvent::~ExportDocumentToPdfFileLogEvent() = default;

ExportDocumentToTextFileLogEvent::ExportDocumentToTextFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    m_cefDeviceEventClassId = 20;
    m_cefName = QCoreApplication::translate("ExportDocumentToTextFileLogEvent", "Name").toStdString();
    m_cefSeverity = 7;
    addKeyValuePair("cnt", count());
}

ExportDocumentToTextFileLogEvent::~ExportDocumentToTextFileLogEvent() = default;

ExportMessageToPdfFileLogEvent::ExportMessageToPdfFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    m_cefDeviceEventClassId = 21;
    m_cefName = QCoreApplication::translate("ExportMessageToPdfFileLogEvent", "Name").toStdString();
    m_cefSeverity = 7;
    addKeyValuePair("cnt", count());
}

ExportMessageToPdfFileLogEvent::~ExportMessageToPdfFileLogEvent() = default;

ExportMessageToTextFileLogEvent::ExportMessageToTextFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    m_cefDeviceEventClassId = 22;
    m_cefName = QCoreApplication::translate("ExportMessageToTextFileLogEvent", "Name").toStdString();
    m_cefSeverity = 7;
    addKeyValuePair("cnt", count());
}

ExportMessageToTextFileLogEvent::~ExportMessageToTextFileLogEvent() = default;

PasteDocumentFromClipboardLogEvent::PasteDocumentFromClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    // The two pastes are the only events here with severity 2; every copy, export and print uses
    // 7.
    m_cefDeviceEventClassId = 36;
    m_cefName = QCoreApplication::translate("PasteDocumentFromClipboardLogEvent", "Name").toStdString();
    m_cefSeverity = 2;
    addKeyValuePair("cnt", count());
}

PasteDocumentFromClipboardLogEvent::~PasteDocumentFromClipboardLogEvent() = default;

PasteMessageFromClipboardLogEvent::PasteMessageFromClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    m_cefDeviceEventClassId = 37;
    m_cefName = QCoreApplication::translate("PasteMessageFromClipboardLogEvent", "Name").toStdString();
    m_cefSeverity = 2;
    addKeyValuePair("cnt", count());
}

PasteMessageFromClipboardLogEvent::~PasteMessageFromClipboardLogEvent() = default;

PrintDocumentLogEvent::PrintDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    m_cefDeviceEventClassId = 38;
    m_cefName = QCoreApplication::translate("PrintDocumentLogEvent", "Name").toStdString();
    m_cefSeverity = 7;
    addKeyValuePair("cnt", count());
}

PrintDocumentLogEvent::~PrintDocumentLogEvent() = default;

PrintMessageLogEvent::PrintMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request, QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
{
    m_cefDeviceEventClassId = 39;
    m_cefName = QCoreApplication::translate("PrintMessageLogEvent", "Name").toStdString();
    m_cefSeverity = 7;
    addKeyValuePair("cnt", count());
}

PrintMessageLogEvent::~PrintMessageLogEvent() = default;
// Each handleEvent returns the base handler's result unchanged. The copies to the clipboard are
// the only events that pass NameRequired::No; every other event requires a name.
bool CopyDocumentToClipboardLogEvent::handleEvent()
{
    return handleDocumentRequest<brel::data::LogEventCopyDocumentToClipboardRequest>(NameRequired::No, Direction::Out);
}

bool CopyMessageToClipboardLogEvent::handleEvent()
{
    return handleMessageRequest<brel::data::LogEventCopyMessageToClipboardRequest>(NameRequired::No, Direction::Out);
}

// The template argument is this event's generated request message, from the matching header
// included above; the document events use handleDocumentRequest and the message events use
// handleMessageRequest.
bool ExportDocumentToPdfFileLogEvent::handleEvent()
{
    return handleDocumentRequest<brel::data::LogEventExportDocumentToPdfFileRequest>(NameRequired::Yes, Direction::Out);
}

bool ExportDocumentToTextFileLogEvent::handleEvent()
{
    return handleDocumentRequest<brel::data::LogEventExportDocumentToTextFileRequest>(NameRequired::Yes, Direction::Out);
}

bool ExportMessageToPdfFileLogEvent::handleEvent()
{
    return handleMessageRequest<brel::data::LogEventExportMessageToPdfFileRequest>(NameRequired::Yes, Direction::Out);
}

bool ExportMessageToTextFileLogEvent::handleEvent()
{
    return handleMessageRequest<brel::data::LogEventExportMessageToTextFileRequest>(NameRequired::Yes, Direction::Out);
}

// Pastes bring data in, so they are the only events that pass Direction::In; every copy, export
// and print passes Out.
bool PasteDocumentFromClipboardLogEvent::handleEvent()
{
    return handleDocumentRequest<brel::data::LogEventPasteDocumentFromClipboardRequest>(NameRequired::Yes, Direction::In);
}

bool PasteMessageFromClipboardLogEvent::handleEvent()
{
    return handleMessageRequest<brel::data::LogEventPasteMessageFromClipboardRequest>(NameRequired::Yes, Direction::In);
}

bool PrintDocumentLogEvent::handleEvent()
{
    return handleDocumentRequest<brel::data::LogEventPrintDocumentRequest>(NameRequired::Yes, Direction::Out);
}

// Matches the document print, that is, a name is required and the direction is Out, but it uses
// the message handler and the message print request type.
bool PrintMessageLogEvent::handleEvent()
{
    return handleMessageRequest<brel::data::LogEventPrintMessageRequest>(NameRequired::Yes, Direction::Out);
}

