/*
 * Builds a header with null opcodes, error codes and ids, stamped with the current UTC date and
 * time to the second. setOpcode and setErcode set the major code and reset its minor partner, so a
 * minor code set before them is lost: set the minor one afterwards.
 */
#include "messageheader.h"

#include "clock.h"
#include "dbid.h"
#include "ercode.h"
#include "opcode.h"

MessageHeader::MessageHeader()
    : m_majorOpcode(common::NullOpcode),
      m_minorOpcode(common::NullOpcode),
      m_majorErcode(common::NullEr),
      m_minorErcode(common::NullEr),
      m_sessionId(DbId::m_NullId),
      m_userId(DbId::m_NullId)
{
    // Whole seconds of UTC calendar time; the server compares it with its
    // own clock.
    const auto now = utils::Clock::universalTime();
    const auto date = now.date();
    const auto time = now.time_of_day();
    // All six fields come from one clock read, so the date and the time of day cannot straddle
    // midnight between two reads.
    m_year = static_cast<std::int32_t>(date.year());
    m_month = static_cast<std::int32_t>(date.month().as_number());
    m_day = static_cast<std::int32_t>(date.day());
    m_hour = static_cast<std::int32_t>(time.hours());
    m_minute = static_cast<std::int32_t>(time.minutes());
    m_second = static_cast<std::int32_t>(time.seconds());
}

MessageHeader::~MessageHeader() = default;

void MessageHeader::setOpcode(std::int32_t op)
{
    m_majorOpcode = op;
    m_minorOpcode = common::DefaultOpcode;
}

void MessageHeader::setErcode(std::int32_t er)
{
    m_majorErcode = er;
    m_minorErcode = common::NoEr;
}
