/*
 * Gives the client's fixed locale and the log-on region's current zone abbreviation.
 */
#include "i18n.h"

#include "temporal.h"

namespace i18n {

std::string GetLocale()
{
    return "C";
}

std::string GetTimeZoneAbbrev()
{
    return TimeZone(TimeZone::DefaultRegion).getTimeZoneAbbrev();
}

}  // namespace i18n
