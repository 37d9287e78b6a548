/*
 * Declares seven log events built on ReplyLogEvent that differ only by type. Each takes the
 * request and reply of one server operation, with two opcodes and two ercodes, and overrides
 * handleEvent. Each class names itself as the OutcomeCounters argument, so each keeps its own
 * success and failure counts for the life of the process. ReplyLogEvent::operator() drives them:
 * it checks the audit bit, calls handleEvent, then logs a success or a failure line.
 */
#pragma once

#include "replylogevent.h"

// Records created on the server.

class InsertDocumentKeyLogEvent : public ReplyLogEvent, public OutcomeCounters<InsertDocumentKeyLogEvent> {
    Q_OBJECT

public:
    InsertDocumentKeyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~InsertDocumentKeyLogEvent() override;

    // Called by ReplyLogEvent::operator() only after auditEvent() holds; a false result ends that
    // call with an empty string and no line.
    bool handleEvent() override;
};

// OutcomeCounters<InsertDocumentLogEvent> is a separate instantiation, so its counts never mix
// with those of InsertDocumentKeyLogEvent above.
class InsertDocumentLogEvent : public ReplyLogEvent, public OutcomeCounters<InsertDocumentLogEvent> {
    Q_OBJECT

public:
    InsertDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~InsertDocumentLogEvent() override;

    bool handleEvent() override;
};

class InsertFolderKeyLogEvent : public ReplyLogEvent, public OutcomeCounters<InsertFolderKeyLogEvent> {
    Q_OBJECT

public:
    InsertFolderKeyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~InsertFolderKeyLogEvent() override;

    bool handleEvent() override;
};

class InsertFolderLogEvent : public ReplyLogEvent, public OutcomeCounters<InsertFolderLogEvent> {
    Q_OBJECT

public:
    InsertFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~InsertFolderLogEvent() override;

    bool handleEvent() override;
};

class InsertMessageDocumentLogEvent : public ReplyLogEvent, public OutcomeCounters<InsertMessageDocumentLogEvent> {
    Q_OBJECT

public:
    InsertMessageDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~InsertMessageDocumentLogEvent() override;

    bool handleEvent() override;
};

class InsertMessageLogEvent : public ReplyLogEvent, public OutcomeCounters<InsertMessageLogEvent> {
    Q_OBJECT

public:
    InsertMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~InsertMessageLogEvent() override;

    bool handleEvent() override;
};

class InsertMessageUserLogEvent : public ReplyLogEvent, public OutcomeCounters<InsertMessageUserLogEvent> {
    Q_OBJECT

public:
    InsertMessageUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~InsertMessageUserLogEvent() override;

    // Its counts, like those of every class here, start at zero and only rise; being
    // std::uint32_t, they wrap to 0 after 4294967295.
    bool handleEvent() override;
};
