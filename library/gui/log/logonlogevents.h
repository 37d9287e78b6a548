/*
 * Declares the log-on and log-off events as ReplyLogEvent subclasses, each its own OutcomeCounters
 * argument, so that log-ons and log-offs are counted apart for the life of the process.
 */
#pragma once

#include "replylogevent.h"

// Log-on and log-off.

class AuthenticateUserLogEvent : public ReplyLogEvent, public OutcomeCounters<AuthenticateUserLogEvent> {
    Q_OBJECT

public:
    AuthenticateUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~AuthenticateUserLogEvent() override;
};

class TerminateUserSessionLogEvent : public ReplyLogEvent, public OutcomeCounters<TerminateUserSessionLogEvent> {
    Q_OBJECT

public:
    TerminateUserSessionLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
        common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
        QObject* parent = nullptr);
    ~TerminateUserSessionLogEvent() override;
};
