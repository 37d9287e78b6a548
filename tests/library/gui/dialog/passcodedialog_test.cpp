#include <ostream>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "passcodedialog.h"

namespace {

class PasscodeDialogTest : public ::testing::Test {
protected:
    QPushButton* key(const char* name) { return m_dialog.findChild<QPushButton*>(QString::fromLatin1(name)); }
    QLineEdit* display() { return m_dialog.findChild<QLineEdit*>(QStringLiteral("display")); }
    void press(const char* name) { QTest::mouseClick(key(name), Qt::LeftButton); }

    PasscodeDialog m_dialog{nullptr};
};

struct KeyCase {
    const char* name;
    const char* text;
    const char* digit;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class PasscodeKeyTest : public PasscodeDialogTest, public ::testing::WithParamInterface<KeyCase> {};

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

TEST_F(PasscodeDialogTest, EnterWithNothingTypedRejects)
{
    press("P10BL");
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(m_dialog.getPasscode().isEmpty());
}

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

TEST_F(PasscodeDialogTest, FortyDigitsAreAllKept)
{
    for (int i = 0; i < 40; ++i)
        press("P07BL");
    EXPECT_EQ(display()->text(), QString(40, QLatin1Char('7')));
    EXPECT_EQ(display()->displayText().size(), 40);
    press("P10BL");
    EXPECT_EQ(m_dialog.getPasscode().size(), 40);
}

TEST_F(PasscodeDialogTest, SetPasscodeStoresItTrimmedAndLeavesTheDisplay)
{
    m_dialog.setPasscode(QStringLiteral(" 12 "));
    EXPECT_EQ(m_dialog.getPasscode(), QStringLiteral("12"));
    EXPECT_TRUE(display()->text().isEmpty());
}

} // namespace
