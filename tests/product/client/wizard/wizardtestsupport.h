#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <QString>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "clock.h"
#include "keyconversions.h"
#include "scopedtz.h"

class Cryptographer;
class QWizard;

// Readable texts in a failure's report; defined once when both test
// headers are included.
#ifndef TESSARIN_QSTRING_PRINTTO
#define TESSARIN_QSTRING_PRINTTO
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
#endif

namespace wizardtest {

// The built-in region table, loaded as start-up loads it.
void LoadTimeZones();

// A moment and a machine zone held for one test: "now" is the given UTC
// text ("2026-06-15 12:00:00"), read in the given POSIX zone.
class PinnedNow {
public:
    PinnedNow(const char* universal, const char* zone);

private:
    ScopedTz m_zone;
    utils::Clock::Pin m_pin;
};

// The wizard shown on screen (offscreen), at its first page.
void Show(QWizard& wizard);

// While it lives, passcodes are hashed by a cryptographer whose lock can
// never be taken, so that no passcode can be encoded.
class LockedOutHasher {
public:
    LockedOutHasher();
    ~LockedOutHasher();
    LockedOutHasher(const LockedOutHasher&) = delete;
    LockedOutHasher& operator=(const LockedOutHasher&) = delete;

private:
    std::unique_ptr<Cryptographer> m_cryptographer;
    std::unique_ptr<utils::PasscodeCryptographer::Pin> m_pin;
};

} // namespace wizardtest
