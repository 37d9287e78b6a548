/*
 * Declares the update log events for documents, folders and messages. Each derives from
 * ReplyLogEvent and from OutcomeCounters of its own type, so each class keeps separate counts. The
 * constructors settle the outcome and the count; handleEvent then reads the held request for the
 * record's id and name.
 */
#pragma once

#include "replylogevent.h"

// Changes to documents, folders and messages.

class UpdateDocumentLogEvent : public ReplyLogEvent, public OutcomeCounters<UpdateDocumentLogEvent> {
    Q_OBJECT

public:
    UpdateDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~UpdateDocumentLogEvent() override;

    // Reads the held request, not the reply, for the line's fields.
    bool handleEvent() override;
};

class UpdateFolderLogEvent : public ReplyLogEvent, public OutcomeCounters<UpdateFolderLogEvent> {
    Q_OBJECT

public:
    UpdateFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~UpdateFolderLogEvent() override;

    bool handleEvent() override;
};

class UpdateMessageLogEvent : public ReplyLogEvent, public OutcomeCounters<UpdateMessageLogEvent> {
    Q_OBJECT

public:
    UpdateMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~UpdateMessageLogEvent() override;

    bool handleEvent() override;
};
