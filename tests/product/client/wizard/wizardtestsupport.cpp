/*
 * Provides helpers shared by the wizard tests: loading the built-in time-zone table once, pinning
 * the clock and machine zone, showing a wizard with its pending events run, and routing passcode
 * hashing through a cryptographer whose lock always fails.
 */
#include "wizardtestsupport.h"

#include <memory>

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QWizard>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "cryptographer.h"
#include "testsupport.h"
#include "timezonedatabase.h"
#include "utils.h"

namespace wizardtest {

void LoadTimeZones()
{
    TimeZoneDatabase* zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
    // Loads only while the region list is empty, so later calls in the same process keep the first
    // load.
    if (zones->getTimeZoneDatabase().region_list().empty()) {
        // The temporary file must outlive loadFromFile, because the copied path points into it; it
        // is deleted when the block ends.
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

namespace {

class LockedOutCryptographer : public Cryptographer {
public:
    LockedOutCryptographer()
        : Cryptographer(std::make_unique<testsupport::BrokenLock>())
    {
    }
};

} // namespace

// m_pin is built from *m_cryptographer, so the header's member order must keep the cryptographer
// first; destruction then releases the pin before the cryptographer.
LockedOutHasher::LockedOutHasher()
    : m_cryptographer(std::make_unique<LockedOutCryptographer>())
    , m_pin(std::make_unique<utils::PasscodeCryptographer::Pin>(*m_cryptographer))
{
}

LockedOutHasher::~LockedOutHasher() = default;

} // namespace wizardtest
