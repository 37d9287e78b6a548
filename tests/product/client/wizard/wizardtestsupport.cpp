#include "wizardtestsupport.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QWizard>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "timezonedatabase.h"
#include "utils.h"

namespace wizardtest {

void LoadTimeZones()
{
    TimeZoneDatabase* zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
    if (zones->getTimeZoneDatabase().region_list().empty()) {
        QTemporaryFile table;
        zones->loadFromFile(
            utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.tmz"), table).toStdString());
    }
}

PinnedNow::PinnedNow(const char* universal, const char* zone)
    : m_zone(zone)
    , m_pin(boost::posix_time::time_from_string(universal))
{
}

void Show(QWizard& wizard)
{
    wizard.show();
    // The passcode page's state machine starts from the event loop.
    QCoreApplication::processEvents();
}

} // namespace wizardtest
