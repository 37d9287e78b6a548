#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "replylogevent.h"

// The records the server handed out.

class SelectDocumentLogEvent : public ReplyLogEvent, public OutcomeCounters<SelectDocumentLogEvent> {
    Q_OBJECT

public:
    SelectDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~SelectDocumentLogEvent() override;

    bool handleEvent() override;

private:
    // The record ids read with the outcome; none when the body was not read.
    std::optional<std::vector<std::int32_t>> m_ids;
};

class SelectFolderLogEvent : public ReplyLogEvent, public OutcomeCounters<SelectFolderLogEvent> {
    Q_OBJECT

public:
    SelectFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~SelectFolderLogEvent() override;

    bool handleEvent() override;

private:
    // The record ids read with the outcome; none when the body was not read.
    std::optional<std::vector<std::int32_t>> m_ids;
};

class SelectMessageLogEvent : public ReplyLogEvent, public OutcomeCounters<SelectMessageLogEvent> {
    Q_OBJECT

public:
    SelectMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~SelectMessageLogEvent() override;

    bool handleEvent() override;

private:
    // The record ids read with the outcome; none when the body was not read.
    std::optional<std::vector<std::int32_t>> m_ids;
};

class SelectUserLogEvent : public ReplyLogEvent, public OutcomeCounters<SelectUserLogEvent> {
    Q_OBJECT

public:
    SelectUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~SelectUserLogEvent() override;

    bool handleEvent() override;

private:
    // The record ids read with the outcome; none when the body was not read.
    std::optional<std::vector<std::int32_t>> m_ids;
};
