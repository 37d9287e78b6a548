// Reads arbitrary bytes as a timestamp text, the way every date field of a
// record from the server is read. No text may throw or crash; an invalid
// timestamp must show blank in every form, and a valid one must read back
// from its own database text. Where the fixed-width reader takes a text, it
// must read the instant the full reader reads, and the fixed-width writer
// must write what the time facet writes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include <ace/Log_Msg.h>
#include <boost/date_time/local_time/posix_time_zone.hpp>

#include "dbtimestamp.h"
#include "dbtimestamptext.h"
#include "timeformat.h"

namespace {

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::string AllForms(DbTimestamp const& timestamp, DbTimestamp::TimeZonePtr const& zone)
{
    return timestamp.toLocalDbString(zone) + timestamp.toLocalRfcString(zone) + timestamp.toLocalDisplayString(zone) +
           timestamp.toLocalIsoString(zone) + timestamp.toLocalIsoExtendedString(zone) +
           timestamp.toLocalSimpleString(zone) + timestamp.toLocalRfcStringExcMinMax(zone);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const DbTimestamp::TimeZonePtr zone = [] {
        // Impossible dates log one warning each; keep the fuzzer's output readable.
        ACE_LOG_MSG->clr_flags(ACE_Log_Msg::STDERR);
        ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        ::tzset();
        return DbTimestamp::TimeZonePtr(
            new boost::local_time::posix_time_zone("LHST+10:30LHDT+00:30,M10.1.0/02:00,M4.1.0/02:00"));
    }();

    const std::string text(reinterpret_cast<const char*>(data), size);
    const boost::posix_time::ptime full = utils::ReadTimestampText(text);
    if (const auto fixed = utils::ReadDbText(text)) {
        Require(*fixed == full);
    }
    Require(utils::WriteDbText(full, true) == utils::FormatPosixTime(full, "%Y-%m-%d %H:%M:%S%F"));
    Require(utils::WriteDbText(full, false) == utils::FormatPosixTime(full, "%Y-%m-%d %H:%M:%S"));
    const DbTimestamp timestamp(text);
    const std::string utc = timestamp.toDbString() + timestamp.toRfcString() + timestamp.toDisplayString() +
                            timestamp.toIsoString() + timestamp.toIsoExtendedString() + timestamp.toSimpleString();
    const std::string local = AllForms(timestamp, nullptr) + AllForms(timestamp, zone);

    if (!timestamp.isValid()) {
        Require(utc.empty() && local.empty());
        Require(timestamp.toPosixTime().is_not_a_date_time());
        return 0;
    }
    Require(timestamp.toDisplayString() == timestamp.toDbString());
    const DbTimestamp again(timestamp.toDbString());
    Require(again == timestamp);
    Require(DbTimestamp(timestamp.toIsoString()) == timestamp);
    Require(!(timestamp < again) && !(again < timestamp));
    return 0;
}
