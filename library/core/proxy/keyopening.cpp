/*
 * Runs the checks that come before keyed content opens: it shows the first failing key condition,
 * asks for and compares a passcode, and warns when a key is no longer current. The typed passcode
 * passes through a QByteArray, a std::string and a hash, and each of the three is overwritten with
 * OPENSSL_cleanse after use. Warnings go through utils::Prompter. The time-zone table and the
 * session user come from ACE singletons.
 */
#include "keyopening.h"

#include <exception>

#include <QDialog>
#include <QPointer>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <openssl/crypto.h>

#include "abstractviewwindow.h"
#include "cryptographer.h"
#include "keyvalidator.h"
#include "linguist.h"
#include "passcodedialog.h"
#include "prompter.h"
#include "registry.h"
#include "timezonedatabase.h"

namespace keyopening {

namespace {

void Wipe(std::string& secret)
{
    // The bytes are overwritten before clear(), because clear() alone does not overwrite them; an
    // empty string is only cleared.
    if (!secret.empty()) {
        OPENSSL_cleanse(secret.data(), secret.size());
    }
    secret.clear();
}

bool TypedPasscodeMatches(std::string const& storedPasscode, AbstractViewWindow* view)
{
    PasscodeDialog dialog(view);
    // A cancelled dialog returns false without hashing anything, so PasscodeAccepted still shows
    // the incorrect-password warning.
    if (utils::Prompter::instance().exec(dialog) != QDialog::Accepted) {
        return false;
    }
    QByteArray typed = dialog.getPasscode().toUtf8();
    std::string passcode(typed.constData(), static_cast<std::size_t>(typed.size()));
    OPENSSL_cleanse(typed.data(), static_cast<std::size_t>(typed.size()));
    // The typed text is hashed, and decodePassword compares that hash with the stored passcode.
    std::string hash = Cryptographer::instance()->hashPassword(passcode);
    Wipe(passcode);
    bool matches = false;
    try {
        matches = Cryptographer::instance()->decodePassword(hash, storedPasscode);
    } catch (std::exception const& error) {
        // A stored passcode of the wrong length can never match; the key is
        // refused like a wrong passcode instead of ending the user's action.
        ACE_ERROR((LM_WARNING, ACE_TEXT("KeyOpener: the key's passcode cannot be checked: %C\n"), error.what()));
    }
    // This runs after the catch, so the hash is wiped whether or not the check threw.
    Wipe(hash);
    return matches;
}

} // namespace

boost::local_time::tz_database const& TimeZones()
{
    return ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getTimeZoneDatabase();
}

bool ConditionsAllowOpening(std::uint64_t conditions, AbstractViewWindow* view)
{
    QString text;
    // The order of the tests decides which reason is shown when several bits are set: conditions
    // 0x28 (KeyNotActiveNow and KeyHasExpiredDate) show only the not-active-now text.
    if (conditions & KeyNotActive) {
        text = Linguist::tr("ConditionKeyNotActive");
    } else if (conditions & KeyNotActiveMonth) {
        text = Linguist::tr("ConditionKeyNotActiveMonth");
    } else if (conditions & KeyNotActiveDay) {
        text = Linguist::tr("ConditionKeyNotActiveDay");
    } else if (conditions & KeyNotActiveNow) {
        text = Linguist::tr("ConditionKeyNotActiveNow");
    } else if (conditions & KeyHasExpiredDate) {
        text = Linguist::tr("ConditionKeyHasExpiredDate");
    } else if (conditions & KeyViewPermissionDenied) {
        text = Linguist::tr("ConditionKeyViewPermissionDenied");
    } else {
        // Bits other than the six tested here do not stop the opening.
        return true;
    }
    utils::Prompter::warning(view, Linguist::tr("AccessDenied"), text);
    return false;
}

bool PasscodeAccepted(std::string const& storedPasscode, AbstractViewWindow* view)
{
    if (storedPasscode.empty()) {
        return true;
    }
    // The guard becomes null if the view is destroyed while the modal dialog runs, so the warning
    // then gets a null parent instead of a dangling pointer.
    QPointer<AbstractViewWindow> guard(view);
    if (TypedPasscodeMatches(storedPasscode, view)) {
        return true;
    }
    utils::Prompter::warning(guard.data(), Linguist::tr("PasscodeDialog"), Linguist::tr("IncorrectPassword"));
    return false;
}

void WarnKeyNotCurrent(CurrentKey standing, AbstractViewWindow* view)
{
    // CurrentKey::Held shows nothing.
    if (standing == CurrentKey::NoLongerHeld) {
        utils::Prompter::warning(view, Linguist::tr("AccessDenied"), Linguist::tr("ConditionKeyNoLongerHeld"));
    } else if (standing == CurrentKey::NotRead) {
        utils::Prompter::warning(view, Linguist::tr("Warning"), Linguist::tr("KeyNotReadEr"));
    }
}

std::int32_t SessionUserId()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id();
}

} // namespace keyopening
