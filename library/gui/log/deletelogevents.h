/*
 * Declares the deletion events, each built from both the request and its reply. Every class
 * derives from ReplyLogEvent and from OutcomeCounters instantiated on itself, so each deletion
 * type has its own instantiation of that template. Construction already receives the error codes
 * and the reply, so cnt is set before handleEvent adds the ids read from the request.
 */
#pragma once

#include "replylogevent.h"

// Deletions.

class DeleteDocumentLogEvent : public ReplyLogEvent, public OutcomeCounters<DeleteDocumentLogEvent> {
    Q_OBJECT

public:
    // The request and reply arguments are serialized payloads; the two Ercode values travel with
    // them to ReplyLogEvent.
    DeleteDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~DeleteDocumentLogEvent() override;

    // Returns false when the request cannot be parsed or lacks a needed id, and true once the ids
    // are added.
    bool handleEvent() override;
};

class DeleteFolderLogEvent : public ReplyLogEvent, public OutcomeCounters<DeleteFolderLogEvent> {
    Q_OBJECT

public:
    DeleteFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~DeleteFolderLogEvent() override;

    bool handleEvent() override;
};

class DeleteMessageDocumentLogEvent : public ReplyLogEvent, public OutcomeCounters<DeleteMessageDocumentLogEvent> {
    Q_OBJECT

public:
    DeleteMessageDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~DeleteMessageDocumentLogEvent() override;

    bool handleEvent() override;
};

class DeleteMessageLogEvent : public ReplyLogEvent, public OutcomeCounters<DeleteMessageLogEvent> {
    Q_OBJECT

public:
    DeleteMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~DeleteMessageLogEvent() override;

    bool handleEvent() override;
};

class DeleteMessageUserLogEvent : public ReplyLogEvent, public OutcomeCounters<DeleteMessageUserLogEvent> {
    Q_OBJECT

public:
    DeleteMessageUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~DeleteMessageUserLogEvent() override;

    bool handleEvent() override;
};
