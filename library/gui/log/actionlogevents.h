/*
 * Declares the log events for content moved into or out of the application through the clipboard,
 * PDF or text export, and printing, each for either a document or a message. Every class derives
 * from RequestLogEvent and from RequestCounter instantiated on the class itself, so each event
 * type gets its own instantiation of that template. Unlike the delete and insert events, the
 * constructors take only the two opcodes and the serialized request, with no error codes or reply
 * bytes. Whatever handleEvent adds to the line can therefore come only from the request.
 */
#pragma once

#include "requestlogevent.h"

// Content the user moved across the edge of the system: clipboard, files, printer.

class CopyDocumentToClipboardLogEvent : public RequestLogEvent, public RequestCounter<CopyDocumentToClipboardLogEvent> {
    Q_OBJECT

public:
    // Takes the opcode pair and the serialized request. The parent defaults to null, so without
    // one the caller owns the object under the usual QObject rules.
    CopyDocumentToClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~CopyDocumentToClipboardLogEvent() override;

    // Overrides the RequestLogEvent hook. In the reply events, a false return marks a request that
    // could not be read or lacked a needed id, and true marks a line whose id keys were added.
    bool handleEvent() override;
};

class CopyMessageToClipboardLogEvent : public RequestLogEvent, public RequestCounter<CopyMessageToClipboardLogEvent> {
    Q_OBJECT

public:
    CopyMessageToClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~CopyMessageToClipboardLogEvent() override;

    bool handleEvent() override;
};

class ExportDocumentToPdfFileLogEvent : public RequestLogEvent, public RequestCounter<ExportDocumentToPdfFileLogEvent> {
    Q_OBJECT

public:
    ExportDocumentToPdfFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~ExportDocumentToPdfFileLogEvent() override;

    bool handleEvent() override;
};

class ExportDocumentToTextFileLogEvent : public RequestLogEvent, public RequestCounter<ExportDocumentToTextFileLogEvent> {
    Q_OBJECT

public:
    ExportDocumentToTextFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~ExportDocumentToTextFileLogEvent() override;

    bool handleEvent() override;
};

class ExportMessageToPdfFileLogEvent : public RequestLogEvent, public RequestCounter<ExportMessageToPdfFileLogEvent> {
    Q_OBJECT

public:
    ExportMessageToPdfFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~ExportMessageToPdfFileLogEvent() override;

    bool handleEvent() override;
};

class ExportMessageToTextFileLogEvent : public RequestLogEvent, public RequestCounter<ExportMessageToTextFileLogEvent> {
    Q_OBJECT

public:
    ExportMessageToTextFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~ExportMessageToTextFileLogEvent() override;

    bool handleEvent() override;
};

// The paste classes cover the inward direction, content taken from the clipboard into a document
// or a message. The copy, export and print classes around them cover the outward one.
class PasteDocumentFromClipboardLogEvent : public RequestLogEvent, public RequestCounter<PasteDocumentFromClipboardLogEvent> {
    Q_OBJECT

public:
    PasteDocumentFromClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~PasteDocumentFromClipboardLogEvent() override;

    bool handleEvent() override;
};

class PasteMessageFromClipboardLogEvent : public RequestLogEvent, public RequestCounter<PasteMessageFromClipboardLogEvent> {
    Q_OBJECT

public:
    PasteMessageFromClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~PasteMessageFromClipboardLogEvent() override;

    bool handleEvent() override;
};

class PrintDocumentLogEvent : public RequestLogEvent, public RequestCounter<PrintDocumentLogEvent> {
    Q_OBJECT

public:
    PrintDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~PrintDocumentLogEvent() override;

    bool handleEvent() override;
};

class PrintMessageLogEvent : public RequestLogEvent, public RequestCounter<PrintMessageLogEvent> {
    Q_OBJECT

public:
    PrintMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        QObject* parent = nullptr);
    ~PrintMessageLogEvent() override;

    bool handleEvent() override;
};
