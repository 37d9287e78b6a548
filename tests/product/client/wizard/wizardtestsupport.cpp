#include "wizardtestsupport.h"

#include <memory>

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QWizard>

#include <ace/Lock.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "cryptographer.h"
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

namespace {

class UnlockableLock : public ACE_Lock {
public:
    int remove() override { return 0; }
    int acquire() override { return -1; }
    int tryacquire() override { return -1; }
    int release() override { return 0; }
    int acquire_read() override { return -1; }
    int acquire_write() override { return -1; }
    int tryacquire_read() override { return -1; }
    int tryacquire_write() override { return -1; }
    int tryacquire_write_upgrade() override { return -1; }
};

class LockedOutCryptographer : public Cryptographer {
public:
    LockedOutCryptographer()
        : Cryptographer(std::make_unique<UnlockableLock>())
    {
    }
};

} // namespace

LockedOutHasher::LockedOutHasher()
    : m_cryptographer(std::make_unique<LockedOutCryptographer>())
    , m_pin(std::make_unique<utils::PasscodeCryptographer::Pin>(*m_cryptographer))
{
}

LockedOutHasher::~LockedOutHasher() = default;

} // namespace wizardtest
