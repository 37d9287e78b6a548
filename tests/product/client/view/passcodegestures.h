#pragma once

// How a user answers the keypad a key with a passcode asks for, for the
// window tests that open keyed content.

#include <functional>

#include <QDialog>
#include <QTest>

#include "passcodedialog.h"

namespace passcodegestures {

// Types the digits on the keypad and presses Enter, as a user would; any
// other dialog is cancelled.
inline std::function<int(QDialog&)> TypePasscode(const char* digits)
{
    return [digits](QDialog& dialog) {
        if (dynamic_cast<PasscodeDialog*>(&dialog) == nullptr)
            return static_cast<int>(QDialog::Rejected);
        for (const char* digit = digits; *digit != '\0'; ++digit)
            QTest::keyClick(&dialog, static_cast<Qt::Key>(Qt::Key_0 + (*digit - '0')));
        QTest::keyClick(&dialog, Qt::Key_Return);
        return dialog.result();
    };
}

} // namespace passcodegestures
