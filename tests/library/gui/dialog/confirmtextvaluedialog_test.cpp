/*
 * Drives the two-field confirmation dialog with simulated keystrokes and clicks. The tests check
 * when OK turns on, how each field is styled, how a validator is installed and what text comes
 * back. The fixture builds a fresh dialog for each test and finds its value field, confirmation
 * field and OK button by object name, so every test depends on those names. Edits go through QTest
 * key events rather than setText, so the dialog reacts as it would to a user typing.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTest>

#include <gtest/gtest.h>

#include "confirmtextvaluedialog.h"
#include "prompter.h"

namespace {

// The dialog as the recovery flows open it, driven through its real fields.
class ConfirmDialog : public ::testing::Test {
protected:
    // Each findChild yields nullptr if no child has that object name, and only the first test
    // asserts that a lookup succeeded.
    ConfirmDialog()
        : dialog(nullptr, "New User Name", "Enter new user name:", "Confirm new user name:",
                 QLineEdit::Normal)
        , value(dialog.findChild<QLineEdit*>("value"))
        , confirmation(dialog.findChild<QLineEdit*>("confirmation"))
        , ok(dialog.findChild<QPushButton*>("ok"))
    {
    }

    void type(QLineEdit* field, const QString& text) { QTest::keyClicks(field, text); }
    void clear(QLineEdit* field)
    {
        // Selecting everything and pressing Backspace empties the field through the same key
        // handling a user would use, so the dialog sees an edit and not a programmatic reset.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    // A rule that wants eight characters or more.
    QValidator* atLeastEight()
    {
        // The pattern needs a non-blank character, then six or more of anything, then another
        // non-blank, so at least eight characters with non-blank ends; the dialog parent deletes
        // the validator with it.
        return new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\S.{6,}\S)")),
                                               &dialog);
    }

    // Declared before the three pointers, so it is constructed first and their initialisers can
    // search its children.
    ConfirmTextValueDialog dialog;
    QLineEdit* value;
    QLineEdit* confirmation;
    QPushButton* ok;
};

TEST_F(ConfirmDialog, OkFollowsTheEditThatMakesBothEntriesEqual)
{
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    type(value, "annlee");
    EXPECT_FALSE(ok->isEnabled());
    type(confirmation, "annle");
    EXPECT_FALSE(ok->isEnabled());
    // A confirmation that differs from the value gets a red border; once the two match it takes
    // the dialog's own style sheet back.
    EXPECT_EQ(confirmation->styleSheet(), QStringLiteral("border: 1px solid red;"));
    type(confirmation, "e");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(confirmation->styleSheet(), dialog.styleSheet());
    // Typing past the match gives 'annleex', which turns OK off again, so the button follows every
    // edit.
    type(confirmation, "x");
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(ConfirmDialog, LetterCaseCounts)
{
    type(value, "Ann");
    type(confirmation, "ann");
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(ConfirmDialog, ClearedEntriesWithoutAValidatorAreEqual)
{
    type(value, "a");
    type(confirmation, "b");
    clear(value);
    clear(confirmation);
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(ConfirmDialog, UnacceptableValueLeavesOkAsItWasAndMarksTheField)
{
    dialog.setValidator(atLeastEight());
    EXPECT_TRUE(value->styleSheet().isEmpty());
    // 'short' has five characters, below the eight the rule needs, so the field is marked with a
    // yellow border.
    type(value, "short");
    EXPECT_EQ(value->styleSheet(), QStringLiteral("border: 1px solid yellow;"));
    type(confirmation, "short");
    EXPECT_FALSE(ok->isEnabled());
    // Appending makes both fields 'shorterword', eleven characters, which passes the rule and
    // matches, so OK turns on and the yellow border goes.
    type(value, "erword");
    type(confirmation, "erword");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(value->styleSheet(), dialog.styleSheet());
}

TEST_F(ConfirmDialog, SecondValidatorIsIgnored)
{
    QValidator* first = atLeastEight();
    dialog.setValidator(first);
    dialog.setValidator(new QRegularExpressionValidator(QRegularExpression(".*"), &dialog));
    EXPECT_EQ(value->validator(), first);
}

// A value with blanks around it: what is compared and validated is what the
// dialog gives back.
TEST_F(ConfirmDialog, BlanksDoNotMakeATooShortValueLongEnough)
{
    dialog.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{8,}")),
                                                        &dialog));
    // ' abcdefg' reaches eight characters only by counting its leading blank; trimmed it has
    // seven, which fails '.{8,}'.
    type(value, " abcdefg");
    type(confirmation, " abcdefg");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(value->styleSheet(), QStringLiteral("border: 1px solid yellow;"));
}

TEST_F(ConfirmDialog, ValueComesBackTrimmedAndEntriesAreComparedTrimmed)
{
    type(value, "  ann.lee ");
    type(confirmation, "ann.lee");
    EXPECT_TRUE(ok->isEnabled());
    utils::ScriptedPrompter prompter;
    // The lambda plays the user: it clicks OK and hands back the dialog's result, which the exec
    // call below is expected to return.
    prompter.onDialog = [&](QDialog&) {
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    };
    ASSERT_EQ(utils::Prompter::instance().exec(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.getTextValue(), QStringLiteral("ann.lee"));
}

TEST_F(ConfirmDialog, PasswordEchoHidesBothEntries)
{
    ConfirmTextValueDialog password(nullptr, "New Password", "Enter new password:",
                                    "Confirm new password:", QLineEdit::Password);
    for (QLineEdit* field : password.findChildren<QLineEdit*>())
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_GE(password.minimumWidth(), 400);
}

} // namespace
