// The new-message dialog writes the subject and the permission bits into the
// caller's record as the user edits; the options dialog keeps the message
// browser's activation mode.

#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "createmessagedialog.h"
#include "message3.pb.h"
#include "messagebrowseroptionsdialog.h"
#include "messagewriter.h"
#include "prompter.h"
#include "settings.h"

namespace {

namespace bd = brel::data;

// Bits masks the stored permissions down to bits 0 to 10, so any higher bit never affects the
// comparisons below.
std::uint32_t Bits(const bd::Message& message)
{
    return message.message_security_descriptor().permissions() & 0x7FFU;
}

// n must be below 32; Bit(7) is 1 << 7, which is 128.
constexpr std::uint32_t Bit(int n)
{
    return 1U << n;
}

class CreateMessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bits 1 and 2 are the caller's, and the dialog leaves them.
        MessageWriter(message).setPermission(static_cast<MessageProxy::Permission>(1), true);
    }
    // The read-only box lives on the general tab, apart from the nine permission boxes that
    // allBoxes gathers.
    QLineEdit* subject() { return dialog.generalTab()->subjectLineEdit(); }
    QCheckBox* readOnly() { return dialog.generalTab()->readOnlyCheckBox(); }
    // The content tab's boxes come first, then the user tab's, and checked() and
    // EachBoxWritesItsOwnBit both rely on that order to map a box's position to a permission.
    QList<QCheckBox*> allBoxes()
    {
        return dialog.contentTab()->checkBoxes() + dialog.userTab()->checkBoxes();
    }
    // Which of view, copy, text, PDF, print, search, reply, reply all,
    // forward are checked.
    std::string checked()
    {
        // Each box adds one character in allBoxes order; "100001110" means positions 0, 5, 6 and 7
        // are checked, that is view, search, reply and reply all.
        std::string marks;
        for (QCheckBox* box : allBoxes())
            marks += box->isChecked() ? '1' : '0';
        return marks;
    }

    // The message is declared before the dialog, so it is built first and outlives the dialog that
    // holds its address.
    bd::Message message;
    CreateMessageDialog dialog{&message, nullptr};
};

TEST_F(CreateMessageDialogTest, OpensWithThreeTabsOkOffAndTheDefaultPermissionsWritten)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Message"));
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Message Content Permissions"));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    // Boxes 0, 5, 6 and 7 map to bits 0, 7, 8 and 9; bit 1 comes from SetUp, which gives the five
    // bits expected on the next line.
    EXPECT_EQ(checked(), "100001110");
    EXPECT_EQ(Bits(message), Bit(0) | Bit(1) | Bit(7) | Bit(8) | Bit(9));
    EXPECT_TRUE(subject()->text().isEmpty());
}

TEST_F(CreateMessageDialogTest, OnlyANonBlankSubjectEnablesOkAndItIsStoredTrimmed)
{
    dialog.show();
    // Three spaces trim to nothing, so OK stays off and no subject is written.
    QTest::keyClicks(subject(), QStringLiteral("   "));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(message.message_subject(), "");

    // The line now reads "   Plan  ", which trims to "Plan".
    QTest::keyClicks(subject(), QStringLiteral("Plan  "));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_EQ(message.message_subject(), "Plan");

    subject()->selectAll();
    // Emptying the field turns OK off but leaves the last stored subject in the record.
    QTest::keyClick(subject(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(message.message_subject(), "Plan");
}

// Tabs through the dialog from the focused widget until the button has the
// focus; false when the focus chain never reaches it.
bool TabTo(QWidget* target)
{
    // The cap of 64 presses ends the loop when the focus chain cycles without ever reaching the
    // target.
    for (int step = 0; step < 64 && QApplication::focusWidget() != target; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// Enter, wherever the user left the focus after moving through the tabs and
// the buttons, sends the message: it never throws the typed subject away.
TEST_F(CreateMessageDialogTest, EnterAcceptsWhereverTheFocusWasMovedToCancelIncluded)
{
    utils::ScriptedPrompter prompter;
    // The same edit runs twice: once pressing Return on Cancel itself, once after Shift+Tab has
    // moved the focus back off it.
    for (const bool leaveOnCancel : {false, true}) {
        SCOPED_TRACE(leaveOnCancel ? "focus left on Cancel" : "focus back in the subject");
        prompter.onDialog = [&](QDialog& shown) {
            shown.show();
            QApplication::setActiveWindow(&shown);
            subject()->setFocus();
            subject()->clear();
            QTest::keyClicks(subject(), QStringLiteral("Plan"));
            // When the button box has no standard Cancel button, the last push button other than
            // OK found among the dialog's children is taken instead.
            auto* cancel = shown.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
            if (cancel == nullptr) {
                for (QPushButton* button : shown.findChildren<QPushButton*>()) {
                    if (button != dialog.okButton())
                        cancel = button;
                }
            }
            EXPECT_TRUE(TabTo(cancel));
            // Shift+Tab and then Ctrl+Tab move the focus away from Cancel, so the second TabTo
            // must find its way back along the chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_TRUE(TabTo(cancel));
            if (!leaveOnCancel) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
                EXPECT_NE(QApplication::focusWidget(), cancel);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return shown.result();
        };
        // Clearing the result means an Accepted result can only come from this round's Return
        // press, not from the round before.
        dialog.setResult(-1);
        EXPECT_EQ(prompter.exec(dialog), QDialog::Accepted);
        EXPECT_EQ(message.message_subject(), "Plan");
        // Hiding the dialog lets the next round start from the same state as the first.
        dialog.hide();
    }
}

TEST_F(CreateMessageDialogTest, ReadOnlyLeavesViewAloneAndTurningItOffAllowsAnswers)
{
    // Position 4 is the print box, which sets bit 6 (see the table in EachBoxWritesItsOwnBit).
    dialog.contentTab()->checkBoxes()[4]->click();  // print on
    ASSERT_NE(Bits(message) & Bit(6), 0U);

    readOnly()->setChecked(true);
    // Turning read-only on clears print and every other box's bit, leaving only view (bit 0) and
    // bit 1 from SetUp.
    EXPECT_EQ(Bits(message), Bit(0) | Bit(1));
    EXPECT_EQ(checked(), "100000000");
    for (QCheckBox* box : allBoxes())
        EXPECT_FALSE(box->isEnabled());

    readOnly()->setChecked(false);
    // Turning it off restores reply and reply all (bits 8 and 9) but neither print nor search, so
    // the earlier choices are not remembered.
    EXPECT_EQ(Bits(message), Bit(0) | Bit(1) | Bit(8) | Bit(9));
    EXPECT_EQ(checked(), "100000110");
    for (QCheckBox* box : allBoxes())
        EXPECT_TRUE(box->isEnabled());
}

TEST_F(CreateMessageDialogTest, EachBoxWritesItsOwnBit)
{
    // bits[i] is the permission bit of the i-th box in allBoxes order; bits 1 and 2 have no box,
    // and the loop assumes at most nine boxes.
    const int bits[] = {0, 3, 4, 5, 6, 7, 8, 9, 10};
    const QList<QCheckBox*> boxes = allBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(bits[i]);
        const std::uint32_t before = Bits(message);
        // Flipping one box must change exactly its own bit, which the XOR with before checks.
        boxes[i]->setChecked(!boxes[i]->isChecked());
        EXPECT_EQ(Bits(message), before ^ Bit(bits[i]));
    }
}

const QString ActivationModeKey = QStringLiteral("MessageBrowser/Options/ActivationMode");

// A stored value, the button the dialog checks, and whether it warns.
struct StoredMode {
    // An invalid QVariant here means the key is left out of the settings altogether.
    QVariant stored;
    int checkedId;
    bool warns;
    int read;  // what the browser reads
};

class MessageBrowserOptionsTest : public ::testing::TestWithParam<StoredMode> {
protected:
    // The key is removed first, so a case with no stored value never reads one left behind by an
    // earlier case.
    void SetUp() override
    {
        Settings().remove(ActivationModeKey);
        if (GetParam().stored.isValid())
            Settings().setValue(ActivationModeKey, GetParam().stored);
        s_warnings = 0;
        // The handler is a lambda without captures so that it converts to a plain function
        // pointer; that is why the counter is a static member. It counts only this exact warning
        // text.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && text == QStringLiteral("Activation mode value incorrect; using default value."))
                ++s_warnings;
        });
    }
    void TearDown() override
    {
        // The previous handler is put back, so the counting handler does not outlive the test.
        qInstallMessageHandler(m_previous);
        Settings().remove(ActivationModeKey);
    }
    static inline int s_warnings = 0;
    QtMessageHandler m_previous = nullptr;
};

TEST_P(MessageBrowserOptionsTest, ShowsTheStoredModeAndOkWritesTheChecked)
{
    EXPECT_EQ(MessageBrowserOptionsDialog::GetActivationMode(), GetParam().read);
    MessageBrowserOptionsDialog dialog(nullptr);
    EXPECT_EQ(dialog.generalTab()->buttonGroup()->checkedId(), GetParam().checkedId);
    EXPECT_EQ(s_warnings, GetParam().warns ? 1 : 0);
    // Cancel keeps what is stored.
    dialog.reject();
    EXPECT_EQ(MessageBrowserOptionsDialog::GetActivationMode(), GetParam().read);

    MessageBrowserOptionsDialog again(nullptr);
    QPushButton* ok = nullptr;
    for (QAbstractButton* button : again.findChild<QDialogButtonBox*>()->buttons()) {
        if (again.findChild<QDialogButtonBox*>()->buttonRole(button) == QDialogButtonBox::AcceptRole)
            ok = qobject_cast<QPushButton*>(button);
    }
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // OK stores the checked button's id as an int, even when the stored value was invalid or a
    // string.
    EXPECT_EQ(Settings().value(ActivationModeKey), QVariant(GetParam().checkedId));

    MessageBrowserOptionsDialog other(nullptr);
    // 1 - checkedId picks the other of buttons 0 and 1, which holds only because every case checks
    // 0 or 1.
    other.generalTab()->buttonGroup()->button(1 - GetParam().checkedId)->click();
    other.saveValues();
    EXPECT_EQ(MessageBrowserOptionsDialog::GetActivationMode(), 1 - GetParam().checkedId);
}

// A stored 2 is read back as 2 by GetActivationMode, yet the dialog checks button 0 and warns
// once; "x" is read as 0 and also warns.
INSTANTIATE_TEST_SUITE_P(Stored, MessageBrowserOptionsTest,
                         ::testing::Values(StoredMode{QVariant(), 0, false, 0}, StoredMode{0, 0, false, 0},
                                           StoredMode{1, 1, false, 1}, StoredMode{2, 0, true, 2},
                                           StoredMode{QStringLiteral("x"), 0, true, 0}));

} // namespace
