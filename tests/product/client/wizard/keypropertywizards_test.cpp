/*
 * Drives the five key-property wizards like a user and checks the confirmation sentence, when
 * Finish is enabled, the frame settings and the accessor values after acceptance. The helpers find
 * child widgets by object name and set them, or click them with QTest. The usual path is Show,
 * next to the choice page, act, then next to the confirmation page with id 2. The fixtures load
 * the time zones and hold a ScriptedPrompter and a pinned clock for the whole test, so the date
 * sentences are reproducible.
 */
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QWizard>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <gtest/gtest.h>

#include "cryptographer.h"
#include "guitestenvironment.h"
#include "prompter.h"
#include "setactivehourswizard.h"
#include "setexpirationdatewizard.h"
#include "setpasscodewizard.h"
#include "setrevisionwizard.h"
#include "setsessiondurationwizard.h"
#include "timezonedatabase.h"
#include "wizardtestsupport.h"

namespace {

// The target and user names appear verbatim in the expected sentences.
const QString Target = QStringLiteral("Plan");
const QString User = QStringLiteral("Ann Lee");

// The button is looked up by object name, and the click lands 6 pixels in at mid-height.
void Click(QWizard& wizard, const char* name)
{
    auto* button = wizard.findChild<QAbstractButton*>(name);
    // A radio button takes clicks on its indicator and text only.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// 'E' clicks "P10BL", '0' clicks "P11BL" and another digit d clicks "P0dBL", so "4711E" clicks
// P04BL, P07BL, P01BL, P01BL, P10BL. The temporary Latin-1 bytes last until Click returns.
void Type(QWizard& wizard, const char* keys)
{
    for (const char* key = keys; *key; ++key)
        Click(wizard, *key == 'E' ? "P10BL" : *key == '0' ? "P11BL" : QStringLiteral("P0%1BL").arg(*key).toLatin1().constData());
}

// One confirmation-sentence case: a wizard factory, the action on the choice page, the expected
// plain-text sentence and whether Finish is enabled.
struct SentenceCase {
    const char* name;
    std::function<std::unique_ptr<QWizard>()> make;
    // Acts on the middle page, as the user would.
    std::function<void(QWizard&)> choose;
    QString sentence;
    bool finish;
};

// The default arguments stop this function from converting to the no-argument factory type, which
// is why the case tables wrap it in a lambda.
std::unique_ptr<QWizard> ActiveHours(const QString& target = Target, const QString& user = User)
{
    return std::make_unique<SetActiveHoursWizard>(target, user, nullptr);
}
std::unique_ptr<QWizard> Expiration() { return std::make_unique<SetExpirationDateWizard>(Target, User, nullptr); }
std::unique_ptr<QWizard> Passcode() { return std::make_unique<SetPasscodeWizard>(Target, User, nullptr); }
std::unique_ptr<QWizard> Duration() { return std::make_unique<SetSessionDurationWizard>(Target, User, nullptr); }
std::unique_ptr<QWizard> Revision() { return std::make_unique<SetRevisionWizard>(Target, User, nullptr, 7); }

// To is set before From, so any bound From takes from To is the final one. The HoursDraggedEqual
// case expects From 18:00 against To 17:00 to end up as a window of no length.
void Restrict(QWizard& wizard, QTime from, QTime to)
{
    wizard.findChild<QRadioButton*>("restrictedHours")->setChecked(true);
    wizard.findChild<QTimeEdit*>("toTime")->setTime(to);
    wizard.findChild<QTimeEdit*>("fromTime")->setTime(from);
}

// The unit index follows the combo box order: the sentences show that 0 reads as minutes and 1 as
// hours.
void Limit(QWizard& wizard, int amount, int unit)
{
    wizard.findChild<QRadioButton*>("restrictedDuration")->setChecked(true);
    wizard.findChild<QSpinBox*>("durationSpinBox")->setValue(amount);
    wizard.findChild<QComboBox*>("durationComboBox")->setCurrentIndex(unit);
}

// The members are built before SetUp, so the clock is pinned to 2026-03-09 12:00 under Berlin
// rules before any wizard exists. The expiration sentences rely on this: March 10 is "tomorrow"
// and one month lands on April 9, in 31 days.
class SentenceTest : public ::testing::TestWithParam<SentenceCase> {
protected:
    void SetUp() override
    {
        wizardtest::LoadTimeZones();
        ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->setDefaultTimeZone("Europe/Paris");
    }

    const wizardtest::PinnedNow m_now{"2026-03-09 12:00:00", BerlinRules};
    utils::ScriptedPrompter m_prompter;
};

TEST_P(SentenceTest, RestatesTheChoiceAndEnablesFinishByItsRule)
{
    const std::unique_ptr<QWizard> wizard = GetParam().make();
    wizardtest::Show(*wizard);
    wizard->next();
    GetParam().choose(*wizard);
    // Events queued by the choices are handled before the page is left, so the confirmation page
    // sees the final widget state.
    QCoreApplication::processEvents();
    wizard->next();
    // Asserting the page id stops the test before it looks up a sentence widget on the wrong page.
    ASSERT_EQ(wizard->currentId(), 2);
    EXPECT_EQ(wizard->currentPage()->findChild<QTextEdit*>("sentence")->toPlainText().trimmed(), GetParam().sentence);
    EXPECT_EQ(wizard->button(QWizard::FinishButton)->isEnabled(), GetParam().finish);
}

// Leaves the choice page at its defaults, which the Unrestricted, None and Current cases rely on.
const auto Nothing = [](QWizard&) {};

// In PasscodeConfirmedByNext, the second entry lacks its final 'E', yet the case expects it to
// count as valid once Next is pressed.
INSTANTIATE_TEST_SUITE_P(Wizards, SentenceTest, ::testing::Values(
    SentenceCase{"HoursRestricted", [] { return ActiveHours(); }, [](QWizard& w) { Restrict(w, QTime(8, 0), QTime(17, 0)); },
                 "The key that grants Ann Lee access to 'Plan' will be active from 8:00 AM to 5:00 PM.", true},
    // Dragging From onto To leaves a window of no length: nothing is stored.
    SentenceCase{"HoursDraggedEqual", [] { return ActiveHours(); },
                 [](QWizard& w) { Restrict(w, QTime(18, 0), QTime(17, 0)); },
                 "The key that grants Ann Lee access to 'Plan' will not have restricted hours.", true},
    SentenceCase{"HoursUnrestricted", [] { return ActiveHours(); }, Nothing,
                 "The key that grants Ann Lee access to 'Plan' will not have restricted hours.", true},
    SentenceCase{"ExpirationTomorrow", Expiration,
                 [](QWizard& w) {
                     w.findChild<QRadioButton*>("select")->setChecked(true);
                     w.findChild<QCalendarWidget*>()->setSelectedDate(QDate(2026, 3, 10));
                 },
                 "The expiration date of the key will be Tuesday, March 10, 2026, tomorrow.", true},
    SentenceCase{"ExpirationOneMonth", Expiration,
                 [](QWizard& w) { w.findChild<QRadioButton*>("oneMonth")->setChecked(true); },
                 "The expiration date of the key will be Thursday, April 9, 2026, in 31 days.", true},
    SentenceCase{"PasscodeNone", Passcode, Nothing,
                 "No passcode will be set for the key that grants Ann Lee access to 'Plan' and its contents.", true},
    SentenceCase{"PasscodeValid", Passcode, [](QWizard& w) { Click(w, "passcode"); Type(w, "4711E4711E"); },
                 "A valid passcode has been selected and will be set for the key that grants Ann Lee access to 'Plan' "
                 "and its contents.", true},
    SentenceCase{"PasscodeConfirmedByNext", Passcode, [](QWizard& w) { Click(w, "passcode"); Type(w, "4711E4711"); },
                 "A valid passcode has been selected and will be set for the key that grants Ann Lee access to 'Plan' "
                 "and its contents.", true},
    SentenceCase{"DurationMinutes", Duration, [](QWizard& w) { Limit(w, 90, 0); },
                 "The session duration of the key that grants Ann Lee access to 'Plan' and its contents will be set "
                 "to 90 minutes.", true},
    SentenceCase{"DurationHours", Duration, [](QWizard& w) { Limit(w, 90, 1); },
                 "The session duration of the key that grants Ann Lee access to 'Plan' and its contents will be set "
                 "to 90 hours.", true},
    SentenceCase{"DurationUnrestricted", Duration, Nothing,
                 "The session duration of the key that grants Ann Lee access to 'Plan' and its contents will not be "
                 "set.", true},
    SentenceCase{"RevisionCurrent", Revision, Nothing,
                 "You have selected the current (i.e. latest) revision of the document.", true}),
    [](const ::testing::TestParamInfo<SentenceCase>& param) { return std::string(param.param.name); });

class PropertyWizardTest : public ::testing::Test {
protected:
    void SetUp() override { wizardtest::LoadTimeZones(); }

    // The sentence is read from whichever page is current, so callers must have navigated to the
    // page they mean.
    QString sentence(QWizard& wizard) const
    {
        // A line break closes some sentences.
        return wizard.currentPage()->findChild<QTextEdit*>("sentence")->toPlainText().trimmed();
    }

    utils::ScriptedPrompter m_prompter;
};

// With index -1 no region is selected, so a forward restricted window still must not enable
// Finish.
TEST_F(PropertyWizardTest, AnEmptyRegionKeepsFinishDisabled)
{
    SetActiveHoursWizard wizard(Target, User, nullptr);
    wizardtest::Show(wizard);
    wizard.next();
    Restrict(wizard, QTime(8, 0), QTime(17, 0));
    wizard.findChild<QComboBox*>("region")->setCurrentIndex(-1);
    wizard.next();
    EXPECT_FALSE(wizard.button(QWizard::FinishButton)->isEnabled());
}

TEST_F(PropertyWizardTest, APasscodeNeitherRemovedNorValidIsRedAndBlocksFinish)
{
    SetPasscodeWizard wizard(Target, User, nullptr);
    wizardtest::Show(wizard);
    wizard.next();
    Click(wizard, "passcode");
    Type(wizard, "12E");
    // The page would not let the user on; the confirmation must refuse too.
    QWizardPage* confirmation = wizard.page(2);
    confirmation->initializePage();
    auto* text = confirmation->findChild<QTextEdit*>("sentence");
    // The refusal is shown in red, found as #ff0000 in the generated HTML.
    EXPECT_TRUE(text->toHtml().contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive)) << text->toHtml().toStdString();
    EXPECT_EQ(text->toPlainText().trimmed(), QStringLiteral("An invalid passcode has been selected for the key that grants Ann Lee "
                                                  "access to 'Plan' and its contents."));
    EXPECT_FALSE(confirmation->isComplete());
}

TEST_F(PropertyWizardTest, NamesOtherUsersChoseShowAsTextNotMarkup)
{
    const QString target = QStringLiteral("<b>Q1</b> & <i>Q2</i>");
    const QString user = QStringLiteral("Bob <script>x</script>");
    SetActiveHoursWizard wizard(target, user, nullptr);
    wizardtest::Show(wizard);
    // The names appear literally in the plain text, so their markup was shown as text and not
    // rendered. The intro page is checked before any next.
    EXPECT_EQ(sentence(wizard), QStringLiteral("This wizard allows you to select the hours of the day during which Bob "
                                               "<script>x</script> will have access to '<b>Q1</b> & <i>Q2</i>' and its "
                                               "contents."));
    wizard.next();
    wizard.next();
    EXPECT_EQ(sentence(wizard), QStringLiteral("The key that grants Bob <script>x</script> access to '<b>Q1</b> & "
                                               "<i>Q2</i>' will not have restricted hours."));
}

TEST_F(PropertyWizardTest, ANameLikePlaceholdersStaysAsTyped)
{
    SetSessionDurationWizard wizard(QStringLiteral("%2 report"), QStringLiteral("%1"), nullptr);
    wizardtest::Show(wizard);
    wizard.next();
    Limit(wizard, 5, 1);
    wizard.next();
    // The "%1" and "%2" inside the names must survive, meaning no later substitution step replaced
    // them.
    EXPECT_EQ(sentence(wizard), QStringLiteral("The session duration of the key that grants %1 access to '%2 report' "
                                               "and its contents will be set to 5 hours."));
}

TEST_F(PropertyWizardTest, AnEmptyUserNameShowsNothingInItsPlace)
{
    SetPasscodeWizard wizard(Target, QString(), nullptr);
    wizardtest::Show(wizard);
    // With an empty user, "grants" is followed directly by "access" with a single space.
    EXPECT_TRUE(sentence(wizard).contains(QStringLiteral("passcode of the key that grants access to 'Plan'")))
        << sentence(wizard).toStdString();
}

TEST_F(PropertyWizardTest, TheExpirationSentenceIsRecomputedOnEntering)
{
    // The pin is held in a pointer so it can be swapped between the two visits to the confirmation
    // page.
    auto now = std::make_unique<wizardtest::PinnedNow>("2026-03-09 12:00:00", "UTC0");
    SetExpirationDateWizard wizard(Target, User, nullptr);
    wizardtest::Show(wizard);
    wizard.next();
    wizard.findChild<QRadioButton*>("select")->setChecked(true);
    wizard.findChild<QCalendarWidget*>()->setSelectedDate(QDate(2026, 3, 10));
    wizard.next();
    EXPECT_TRUE(sentence(wizard).endsWith(QStringLiteral("tomorrow."))) << sentence(wizard).toStdString();
    wizard.back();
    now.reset();  // pins restore what they replaced, so one at a time
    now = std::make_unique<wizardtest::PinnedNow>("2026-03-10 00:30:00", "UTC0");
    wizard.next();
    // At 00:30 UTC on March 10 the chosen day has become today, and Finish stays enabled.
    EXPECT_EQ(sentence(wizard), QStringLiteral("The expiration date of the key will be Tuesday, March 10, 2026, today."));
    EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
}

TEST_F(PropertyWizardTest, AccessorsReadTheChoicesAfterAcceptance)
{
    const wizardtest::PinnedNow now("2026-03-09 12:00:00", "UTC0");
    SetActiveHoursWizard hours(Target, User, nullptr);
    wizardtest::Show(hours);
    hours.next();
    Restrict(hours, QTime(9, 15), QTime(16, 45));
    hours.findChild<QComboBox*>("region")->setCurrentText(QStringLiteral("Asia/Tokyo"));
    hours.next();
    hours.accept();
    EXPECT_TRUE(hours.restrictedHours());
    EXPECT_EQ(hours.activeFrom(), QTime(9, 15));
    EXPECT_EQ(hours.activeTo(), QTime(16, 45));
    EXPECT_EQ(hours.activeRegion(), QStringLiteral("Asia/Tokyo"));

    SetExpirationDateWizard expiration(Target, User, nullptr);
    wizardtest::Show(expiration);
    expiration.next();
    expiration.findChild<QRadioButton*>("twoWeeks")->setChecked(true);
    expiration.next();
    expiration.accept();
    // "twoWeeks" is 14 days after the pinned March 9, which is March 23.
    EXPECT_EQ(expiration.expirationDate(), QDate(2026, 3, 23));

    SetSessionDurationWizard duration(Target, User, nullptr);
    wizardtest::Show(duration);
    duration.next();
    Limit(duration, 90, 1);
    duration.next();
    duration.accept();
    EXPECT_TRUE(duration.restrictedDuration());
    EXPECT_EQ(duration.durationSpinBox(), 90);
    EXPECT_EQ(duration.durationComboBox(), 1);

    SetPasscodeWizard passcode(Target, User, nullptr);
    wizardtest::Show(passcode);
    passcode.next();
    Click(passcode, "passcode");
    Type(passcode, "2580E2580E");
    passcode.next();
    passcode.accept();
    EXPECT_FALSE(passcode.noPasscode());
    EXPECT_TRUE(passcode.passcodeIsValid());
    const std::string first = passcode.passcode().value();
    const Cryptographer* cryptographer = Cryptographer::instance();
    EXPECT_TRUE(cryptographer->decodePassword(cryptographer->hashPassword("2580"), first));
    // Each call to passcode() makes a freshly salted encoding, so two reads differ.
    EXPECT_NE(passcode.passcode().value(), first);

    SetRevisionWizard revision(Target, User, nullptr, 7);
    wizardtest::Show(revision);
    revision.next();
    revision.next();
    revision.accept();
    EXPECT_TRUE(revision.currentRevision());
    // With the defaults left alone, the revision is current and no start is kept.
    EXPECT_EQ(revision.revisionSysStart(), "");
}

// One frame case: the test-name suffix, a wizard factory, the window title and the first page's
// title.
struct FrameCase {
    const char* name;
    std::function<std::unique_ptr<QWizard>()> make;
    QString title;
    QString introductionTitle;
};

class WizardFrameTest : public ::testing::TestWithParam<FrameCase> {};

// Every wizard shares the frame: a 640x480 minimum, ModernStyle, pages 0 to 2, and a read-only
// confirmation sentence that takes no focus and no interaction. Only the revision wizard titles
// its first page differently.
TEST_P(WizardFrameTest, HasItsTitleIconSizeAndThreePages)
{
    wizardtest::LoadTimeZones();
    const std::unique_ptr<QWizard> wizard = GetParam().make();
    EXPECT_EQ(wizard->windowTitle(), GetParam().title);
    EXPECT_TRUE(guitest::IconRenders(wizard->windowIcon()));
    EXPECT_EQ(wizard->minimumSize(), QSize(640, 480));
    EXPECT_EQ(wizard->wizardStyle(), QWizard::ModernStyle);
    EXPECT_EQ(wizard->pageIds(), QList<int>({0, 1, 2}));
    EXPECT_EQ(wizard->page(0)->title(), GetParam().introductionTitle);
    EXPECT_EQ(wizard->page(2)->subTitle(), QStringLiteral("Please confirm your selections."));
    auto* text = wizard->page(2)->findChild<QTextEdit*>("sentence");
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(text->textInteractionFlags(), Qt::NoTextInteraction);
}

INSTANTIATE_TEST_SUITE_P(Wizards, WizardFrameTest, ::testing::Values(
    FrameCase{"ActiveHours", [] { return ActiveHours(); }, "Set Active Hours Wizard", "Introduction"},
    FrameCase{"Expiration", Expiration, "Set Expiration Date Wizard", "Introduction"},
    FrameCase{"Passcode", Passcode, "Set Passcode Wizard", "Introduction"},
    FrameCase{"Duration", Duration, "Set Session Duration Wizard", "Introduction"},
    FrameCase{"Revision", Revision, "Set Revision Wizard", "Set Document Revision"}),
    [](const ::testing::TestParamInfo<FrameCase>& param) { return std::string(param.param.name); });

} // namespace
