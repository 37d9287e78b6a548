/*
 * Drives the passcode wizard page through scripted clicks on its radio buttons and keypad keys and
 * the wizard's Next and Back, then compares a snapshot against an expected Seen. Each run builds a
 * fresh SetPasscodeWizard, shows it and steps forward once to reach the page. The snapshot joins
 * widget visibility, the prompt text and colour, the wizard fields "passcode", "passcodeIsValid"
 * and "noPasscode", and the texts recorded by the fixture's ScriptedPrompter as warnings.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "prompter.h"
#include "selectpasscodewizardpage.h"
#include "setpasscodewizard.h"
#include "wizardtestsupport.h"

namespace {

const QString EnterPrompt = QStringLiteral("Please enter a passcode.");
const QString ReenterPrompt = QStringLiteral("Please re-enter the passcode.");
const QString AcceptedPrompt =
    QStringLiteral("A passcode has been successfully validated and associated with the key.");
const QString EmptyWarning = QStringLiteral("A passcode cannot be empty.");
const QString MismatchWarning = QStringLiteral("The passcodes you entered do not match.");

// What the user sees and what the page hands over, after a script of clicks.
struct Seen {
    // Taken from wizard.currentId() after the script.
    int page = 0;
    // Judged from one keypad key only, P05BL.
    bool keypad = false;
    bool display = false;
    // Left empty whenever the prompt label is hidden.
    QString prompt;
    // True when the prompt's style sheet mentions "red".
    bool red = false;
    QString passcode;
    bool valid = false;
    bool noPasscode = true;
    QStringList warnings;

    // Comparing every field means one EXPECT_EQ covers the whole snapshot.
    bool operator==(const Seen&) const = default;
};

// gtest finds this by argument-dependent lookup and uses it to print Seen values in failure
// messages.
void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "page " << seen.page << (seen.keypad ? " keypad" : "") << (seen.display ? " display" : "") << " prompt \""
         << seen.prompt.toStdString() << '"' << (seen.red ? " red" : "") << " passcode \""
         << seen.passcode.toStdString() << '"' << (seen.valid ? " valid" : "")
         << (seen.noPasscode ? " noPasscode" : "") << " warnings [" << seen.warnings.join("|").toStdString() << ']';
}

// A radio button takes clicks on its indicator and text only.
void ClickRadio(QRadioButton* button)
{
    // The click lands 6 px from the left edge, halfway down.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

struct ScriptCase {
    const char* name;
    // P passcode button, N no-passcode button, digits, E keypad Enter,
    // D keypad Delete, > Next, < Back.
    const char* script;
    Seen seen;
};

class PasscodePageTest : public ::testing::TestWithParam<ScriptCase> {
protected:
    Seen run(const char* script)
    {
        SetPasscodeWizard wizard(QStringLiteral("Plan"), QStringLiteral("Ann Lee"), nullptr);
        wizardtest::Show(wizard);
        // Steps from the first page to the passcode page, id 1.
        wizard.next();
        auto* page = wizard.findChild<SelectPasscodeWizardPage*>();
        const auto key = [page](const char* name) { return page->findChild<QPushButton*>(name); };
        // Indexed by the digit, so '0' clicks the key named P11BL and '5' clicks P05BL.
        const char* digits[10] = {"P11BL", "P01BL", "P02BL", "P03BL", "P04BL",
                                  "P05BL", "P06BL", "P07BL", "P08BL", "P09BL"};
        for (const char* step = script; *step; ++step) {
            switch (*step) {
            case 'P': ClickRadio(page->findChild<QRadioButton*>("passcode")); break;
            case 'N': ClickRadio(page->findChild<QRadioButton*>("noPasscode")); break;
            case 'E': QTest::mouseClick(key("P10BL"), Qt::LeftButton); break;
            case 'D': QTest::mouseClick(key("P12BL"), Qt::LeftButton); break;
            case '>': wizard.next(); break;
            case '<': wizard.back(); break;
            default: QTest::mouseClick(key(digits[*step - '0']), Qt::LeftButton); break;
            }
            // Lets queued work from each click finish before the next step and before the
            // snapshot.
            QCoreApplication::processEvents();
        }
        Seen seen;
        seen.page = wizard.currentId();
        seen.keypad = key("P05BL")->isVisibleTo(page);
        seen.display = page->findChild<QLineEdit*>("display")->isVisibleTo(page);
        auto* prompt = page->findChild<QLabel*>("prompt");
        seen.prompt = prompt->isVisibleTo(page) ? prompt->text() : QString();
        seen.red = prompt->styleSheet().contains(QStringLiteral("red"));
        seen.passcode = wizard.field("passcode").toString();
        seen.valid = wizard.field("passcodeIsValid").toBool();
        seen.noPasscode = wizard.field("noPasscode").toBool();
        for (const utils::ScriptedPrompter::Call& call : m_prompter.calls)
            seen.warnings.append(call.text);
        // The display text is not part of Seen, so it is stored for the masking test.
        m_display = page->findChild<QLineEdit*>("display")->text();
        return seen;
    }

    utils::ScriptedPrompter m_prompter;
    QString m_display;
};

TEST_P(PasscodePageTest, WalksTheMachine)
{
    EXPECT_EQ(run(GetParam().script), GetParam().seen);
}

// Warnings pile up across a run. In MatchAccepts, 1234 then 5678 gives a mismatch warning that
// keeps 1234, and the third entry 1234 is accepted, but the earlier warning still appears in the
// expected list.
INSTANTIATE_TEST_SUITE_P(Transitions, PasscodePageTest, ::testing::Values(
    ScriptCase{"NewPageHasNoPasscode", "", {1, false, false, "", false, "", false, true, {}}},
    ScriptCase{"NoPasscodePassesNext", ">", {2, false, false, "", false, "", false, true, {}}},
    ScriptCase{"PasscodeShowsTheKeypad", "P", {1, true, true, EnterPrompt, false, "", false, false, {}}},
    ScriptCase{"EmptyFirstEntryWarnsAndStays", "PE", {1, true, true, EnterPrompt, false, "", false, false,
                                                     {EmptyWarning}}},
    ScriptCase{"FirstEntryAsksForTheSecond", "P1234E", {1, true, true, ReenterPrompt, true, "1234", false, false, {}}},
    ScriptCase{"MismatchKeepsTheFirstEntry", "P1234E5678E", {1, true, true, ReenterPrompt, true, "1234", false, false,
                                                            {MismatchWarning}}},
    ScriptCase{"MatchAccepts", "P1234E5678E1234E", {1, false, false, AcceptedPrompt, false, "1234", true, false,
                                                   {MismatchWarning}}},
    ScriptCase{"AcceptedPassesNext", "P1234E1234E>", {2, false, false, AcceptedPrompt, false, "1234", true, false, {}}},
    // Next instead of Enter after a matching second entry confirms it.
    ScriptCase{"MatchingSecondEntryConfirmedByNext", "P1234E1234>", {2, false, false, AcceptedPrompt, false, "1234",
                                                                     true, false, {}}},
    ScriptCase{"MismatchOnNextStays", "P1234E12>", {1, true, true, ReenterPrompt, true, "1234", false, false,
                                                   {MismatchWarning}}},
    ScriptCase{"EmptySecondEntryOnNextWarns", "P1234E>", {1, true, true, ReenterPrompt, true, "1234", false, false,
                                                          {EmptyWarning}}},
    ScriptCase{"UnconfirmedFirstEntryOnNextWarns", "P1234>", {1, true, true, EnterPrompt, false, "", false, false,
                                                            {MismatchWarning}}},
    ScriptCase{"DeleteRemovesTheLastDigit", "P12345DE1234E", {1, false, false, AcceptedPrompt, false, "1234", true,
                                                             false, {}}},
    ScriptCase{"DeleteOnEmptyDoesNothing", "PDD7E7E", {1, false, false, AcceptedPrompt, false, "7", true, false, {}}},
    ScriptCase{"NoPasscodeClearsEverything", "P1234E1234EN", {1, false, false, "", false, "", false, true, {}}},
    ScriptCase{"NoPasscodeWhileReentering", "P1234EN", {1, false, false, "", false, "", false, true, {}}},
    // Back resets the fields, and the machine with them.
    ScriptCase{"BackReturnsToNoPasscode", "P1234E1234E<>", {1, false, false, "", false, "", false, true, {}}},
    ScriptCase{"BackThenPasscodeStartsAfresh", "P1234E<>P", {1, true, true, EnterPrompt, false, "", false, false, {}}}),
    [](const ::testing::TestParamInfo<ScriptCase>& param) { return std::string(param.param.name); });

TEST_F(PasscodePageTest, TheDisplayMasksTheDigitsAndTakesNoFocus)
{
    SetPasscodeWizard wizard(QStringLiteral("Plan"), QStringLiteral("Ann Lee"), nullptr);
    wizardtest::Show(wizard);
    wizard.next();
    auto* display = wizard.findChild<SelectPasscodeWizardPage*>()->findChild<QLineEdit*>("display");
    EXPECT_EQ(display->echoMode(), QLineEdit::Password);
    EXPECT_EQ(display->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(display->isReadOnly());
    // run() builds its own wizard. text() returns the digits even under password echo, and "90"
    // shows two digits entered without Enter stay in the display.
    run("P90");
    EXPECT_EQ(m_display, QStringLiteral("90"));
}

} // namespace
