/*
 * Tests the passcode keypad dialog through its on-screen keys and, once it is shown and active,
 * through the keyboard, checking what the display holds and what getPasscode returns.
 * PasscodeDialogTest owns one dialog per test and finds its keys and its display by object name.
 * ShownPasscodeDialogTest shows and activates that dialog first, so that typed keys reach a
 * focused widget. Clicking Enter accepts the typed digits as the passcode, Enter on an empty
 * display rejects, and getPasscode stays empty until the dialog accepts.
 */
#include <ostream>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "passcodedialog.h"

namespace {

class PasscodeDialogTest : public ::testing::Test {
protected:
    // Keys are found by object name on each call: P01BL to P09BL are the digits 1 to 9, P11BL is
    // 0, P10BL is Enter and P12BL is Delete, as the tests below check.
    QPushButton* key(const char* name) { return m_dialog.findChild<QPushButton*>(QString::fromLatin1(name)); }
    QLineEdit* display() { return m_dialog.findChild<QLineEdit*>(QStringLiteral("display")); }
    void press(const char* name) { QTest::mouseClick(key(name), Qt::LeftButton); }

    // Built with no parent, so the fixture owns it and each test gets a fresh dialog with an empty
    // display.
    PasscodeDialog m_dialog{nullptr};
};

// name is the key's object name, text its full label including the letters, and digit the single
// character one press appends.
struct KeyCase {
    const char* name;
    const char* text;
    const char* digit;
};

// Prints only the object name, so each instance is reported by its key rather than as the struct's
// raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class PasscodeKeyTest : public PasscodeDialogTest, public ::testing::WithParamInterface<KeyCase> {};

// A label such as "2  ABC" carries letters, yet the display takes only "2"; the display starts
// empty, so after one press it holds exactly that digit.
TEST_P(PasscodeKeyTest, EachDigitKeyShowsItsLabelAndAppendsOnlyItsDigit)
{
    ASSERT_NE(key(GetParam().name), nullptr);
    EXPECT_EQ(key(GetParam().name)->text(), QString::fromLatin1(GetParam().text));
    press(GetParam().name);
    EXPECT_EQ(display()->text(), QString::fromLatin1(GetParam().digit));
}

INSTANTIATE_TEST_SUITE_P(Keys, PasscodeKeyTest,
                         ::testing::Values(KeyCase{"P01BL", "1", "1"}, KeyCase{"P02BL", "2  ABC", "2"},
                                           KeyCase{"P03BL", "3  DEF", "3"}, KeyCase{"P04BL", "4  GHI", "4"},
                                           KeyCase{"P05BL", "5  JKL", "5"}, KeyCase{"P06BL", "6  MNO", "6"},
                                           KeyCase{"P07BL", "7 PQRS", "7"}, KeyCase{"P08BL", "8  TUV", "8"},
                                           KeyCase{"P09BL", "9 WXYZ", "9"}, KeyCase{"P11BL", "0     ", "0"}));

// The display is read-only and takes no focus, so it can be filled only through the keys, and the
// focus stays on the keys.
TEST_F(PasscodeDialogTest, DisplayIsMaskedReadOnlyAndNeverTakesFocus)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Set Passcode"));
    EXPECT_EQ(display()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(display()->isReadOnly());
    EXPECT_EQ(display()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(key("P10BL")->text(), QStringLiteral("Enter "));
    EXPECT_EQ(key("P12BL")->text(), QStringLiteral("Delete"));
    EXPECT_EQ(key("P12BL")->font().family(), QStringLiteral("Courier"));
}

// The digits 4, 0 and 2 fill the display, but getPasscode stays empty until Enter accepts; it then
// returns "402".
TEST_F(PasscodeDialogTest, EnterAcceptsTheDigitsTypedAsThePasscode)
{
    press("P04BL");
    press("P11BL");
    press("P02BL");
    EXPECT_TRUE(m_dialog.getPasscode().isEmpty());
    press("P10BL");
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.getPasscode(), QStringLiteral("402"));
}

// The dialog on screen and active, as the openers run it, so that key
// presses reach the widget that has the focus as a user's would.
class ShownPasscodeDialogTest : public PasscodeDialogTest {
protected:
    // qWaitForWindowActive fails the set-up if the window never becomes active, so no keyboard
    // test runs without a focus to type into.
    void SetUp() override
    {
        m_dialog.show();
        QApplication::setActiveWindow(&m_dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    }

    // A key press as the keyboard delivers it: to the focused widget, else
    // to the active window.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // After a mouse click the clicked key holds the focus, so typed keys go to that button
        // before the dialog sees them.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &m_dialog, key, modifiers);
    }
};

// In a QDialog, Return clicks the default button or a focused auto-default one; with both flags
// off on every key, Return and Enter are left to the dialog itself.
TEST_F(ShownPasscodeDialogTest, NoKeyIsADefaultButton)
{
    for (QPushButton* button : m_dialog.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
}

struct SubmitCase {
    const char* name;
    Qt::Key key;
};

void PrintTo(const SubmitCase& c, std::ostream* out)
{
    *out << c.name;
}

// Runs the same submit test once for Return and once for the keypad's Enter.
class SubmitKeyTest : public ShownPasscodeDialogTest, public ::testing::WithParamInterface<SubmitCase> {};

// A clicked digit key keeps the focus; Return used to click it once more, so
// the passcode carried an extra digit and the opener refused it.
TEST_P(SubmitKeyTest, ClickedDigitsThenTheKeyboardsEnterGiveExactlyThoseDigits)
{
    press("P07BL");
    press("P03BL");
    press("P09BL");
    // The last key clicked, 9, holds the focus, which is the situation under test: the keyboard's
    // Enter must not click it again.
    ASSERT_EQ(QApplication::focusWidget(), key("P09BL"));
    type(GetParam().key);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.getPasscode(), QStringLiteral("739"));
    // Accepting also closes the dialog.
    EXPECT_FALSE(m_dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, SubmitKeyTest,
                         ::testing::Values(SubmitCase{"Return", Qt::Key_Return},
                                           SubmitCase{"Enter", Qt::Key_Enter}));

// Traced: 4 from the keyboard, 2 by a click, 0 from the keypad, A and Ctrl+5 ignored, then Space
// clicks the focused 2 again, which gives "4202".
TEST_F(ShownPasscodeDialogTest, NumberKeysTypeDigitsAndOtherKeysDoNot)
{
    type(Qt::Key_4);
    press("P02BL");
    type(Qt::Key_0, Qt::KeypadModifier);
    type(Qt::Key_A);
    type(Qt::Key_5, Qt::ControlModifier);
    type(Qt::Key_Space);  // clicks the focused key 2 like a mouse click
    EXPECT_EQ(display()->text(), QStringLiteral("4202"));
    type(Qt::Key_Return);
    EXPECT_EQ(m_dialog.getPasscode(), QStringLiteral("4202"));
}

// Enter on an empty display rejects rather than accepting an empty passcode.
TEST_F(ShownPasscodeDialogTest, TheKeyboardsEnterWithNothingTypedRejects)
{
    type(Qt::Key_Return);
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(m_dialog.getPasscode().isEmpty());
}

// The digit typed before Escape is not kept: rejecting leaves getPasscode empty.
TEST_F(ShownPasscodeDialogTest, EscapeStillRejects)
{
    press("P01BL");
    type(Qt::Key_Escape);
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(m_dialog.getPasscode().isEmpty());
}

// The same rule as for the keyboard, this time through the on-screen Enter key.
TEST_F(PasscodeDialogTest, EnterWithNothingTypedRejects)
{
    press("P10BL");
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(m_dialog.getPasscode().isEmpty());
}

// Delete on an empty display leaves it empty; on "123" it drops only the final 3.
TEST_F(PasscodeDialogTest, DeleteRemovesTheLastDigitAndIgnoresAnEmptyDisplay)
{
    press("P12BL");
    EXPECT_EQ(display()->text(), QString());
    press("P01BL");
    press("P02BL");
    press("P03BL");
    press("P12BL");
    EXPECT_EQ(display()->text(), QStringLiteral("12"));
}

// No length cap: all 40 presses are kept in the text, the masked display shows 40 characters, and
// the accepted passcode has all 40.
TEST_F(PasscodeDialogTest, FortyDigitsAreAllKept)
{
    for (int i = 0; i < 40; ++i)
        press("P07BL");
    EXPECT_EQ(display()->text(), QString(40, QLatin1Char('7')));
    EXPECT_EQ(display()->displayText().size(), 40);
    press("P10BL");
    EXPECT_EQ(m_dialog.getPasscode().size(), 40);
}

// setPasscode stores the trimmed value, " 12 " becoming "12", and leaves the display empty.
TEST_F(PasscodeDialogTest, SetPasscodeStoresItTrimmedAndLeavesTheDisplay)
{
    m_dialog.setPasscode(QStringLiteral(" 12 "));
    EXPECT_EQ(m_dialog.getPasscode(), QStringLiteral("12"));
    EXPECT_TRUE(display()->text().isEmpty());
}

} // namespace
