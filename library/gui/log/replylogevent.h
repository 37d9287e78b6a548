#pragma once

#include <cstdint>
#include <string>

#include "clientlogevent.h"
#include "ercode.h"
#include "opcode.h"
#include "replyjudgement.h"

// The reply to a server operation: outcome, reason and error text.
class ReplyLogEvent : public ClientLogEvent {
    Q_OBJECT

public:
    ReplyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request,
                  common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply,
                  QObject* parent = nullptr);
    ~ReplyLogEvent() override;

    virtual std::string operator()();
    virtual std::string handleSuccess();
    virtual std::string handleFailure();

    // The catalogue key of the error text of a major ercode.
    static const char* errorMessageKey(common::Ercode majorErcode);

protected:
    // Whether the server carried the operation out, judged as the windows
    // judge this reply, so that a line never contradicts what the user saw.
    template <class Reply>
    bool carriedOut() const
    {
        Reply reply;
        return common::JudgeReply(m_majorErcode, m_minorErcode, m_reply, reply).succeeded();
    }
    // For a reply whose readers do not all share one rule.
    template <common::ReplyRule Rule, class Reply>
    bool carriedOut() const
    {
        Reply reply;
        return judge<Rule>(reply).succeeded();
    }
    // The judgement, with what it read left in reply for a line that also
    // lists the records: one parse serves both.
    template <common::ReplyRule Rule, class Reply>
    common::ReplyJudgement judge(Reply& reply) const
    {
        return common::JudgeReply<Rule>(m_majorErcode, m_minorErcode, m_reply, reply);
    }

    common::Opcode m_majorOpcode;
    common::Opcode m_minorOpcode;
    std::string m_request;
    common::Ercode m_majorErcode;
    common::Ercode m_minorErcode;
    std::string m_reply;
    // Whether the server carried the operation out. A reply without a body
    // is judged by its error codes; a class whose reply has a body judges it
    // through carriedOut().
    bool m_succeeded;
};

// One pair of counts per event class, for the life of the process.
template <class Event>
class OutcomeCounters {
public:
    std::uint32_t getSuccessOutcomeCnt() const { return m_SuccessOutcomeCnt; }
    std::uint32_t getFailureOutcomeCnt() const { return m_FailureOutcomeCnt; }

protected:
    static std::uint32_t count(bool succeeded) { return succeeded ? ++m_SuccessOutcomeCnt : ++m_FailureOutcomeCnt; }

private:
    inline static std::uint32_t m_SuccessOutcomeCnt = 0;
    inline static std::uint32_t m_FailureOutcomeCnt = 0;
};
