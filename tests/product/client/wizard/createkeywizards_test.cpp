/*
 * Drives the document-key and folder-key creation wizards, and the revision and passcode property
 * wizards, through their pages, and checks the keys they build, the summary they show and what
 * reaches the fixture's server store. KeyWizardTest supplies the session user and helpers to find
 * named widgets and step through pages. The parameterised suites reuse it with tables of choices,
 * time zones or ways to leave. Holder look-ups run while a wizard is built, so any store change or
 * server handler meant to affect them must come before construction. Time-dependent tests pin the
 * clock and zone first, because creation dates, expiration instants and the "today"/"tomorrow"
 * wording all read the pinned now.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QWizard>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include "createdocumentkeywizard.h"
#include "createfolderkeywizard.h"
#include "cryptographer.h"
#include "democontent.h"
#include "demokeys.h"
#include "documentkeyvalidator.h"
#include "folderkeyvalidator.h"
#include "keycreationpages.h"
#include "keyinserts.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "pickerfixture.h"
#include "registry.h"
#include "selectdocumentkeyreply3.pb.h"

#include "selectdocumentreply3.pb.h"
#include "selectuserswidget.h"
#include "timezonedatabase.h"
#include "setpasscodewizard.h"
#include "setrevisionwizard.h"
#include "wizardtestsupport.h"

namespace bd = brel::data;

namespace {

// Every wizard below is built on these two ids, so all holder look-ups, key builds and inserts in
// this file concern one document and one folder.
constexpr std::int32_t DocumentId = testserver::DemoWelcomeDocumentId;
constexpr std::int32_t FolderId = testserver::DemoProjectsFolderId;

// The demo user logged on, as the keyrings would have him, with a wizard of
// either kind built on demand: the wizard asks for the key holders while it
// is built.
class KeyWizardTest : public pickertest::PickerFixture {
protected:
    void SetUp() override
    {
        // The fixture's own setup runs first, so the registry user it provides exists before these
        // values are written over his.
        PickerFixture::SetUp();
        // The session user as the registry holds him since log-on: his
        // password hash and e-mail address must not travel in a key.
        Registry* registry = ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
        // The address and the 64-character password give the registry user data that
        // EveryChosenUserGetsAKeyNamingOnlyHimAndTheOwner then proves never reaches a key's owner
        // record.
        registry->getUser().set_user_email_address("demo@tessarin.invalid");
        registry->setUserPassword(std::string(64, 'A'));
    }

    // at() throws for an id the store lacks, so a test that names an unknown user fails loudly
    // instead of working on an empty user.
    bd::User stored(std::int32_t id) const { return m_store.accounts.at(id).user; }

    // Every revision the revision page may list for the document.
    void serveRevisions()
    {
        // The handler ignores the request and always answers with two revisions of DocumentId in
        // this order. RevisionIsTheMarkerOrTheChosenRevisionsStart picks row 1 and expects the
        // second start, fraction of seconds included. So the revision page must list rows in reply
        // order and keep each start text as sent.
        m_server.setHandler(common::SelectDocument, [](const testserver::Request&) {
            bd::SelectDocumentReply reply;
            for (const char* start : {"2024-03-03 17:45:10", "2024-03-01 09:15:00.123456"}) {
                bd::Document* document = reply.add_document();
                document->set_document_id(DocumentId);
                document->mutable_sys_period()->set_from(start);
            }
            testserver::Outcome outcome;
            reply.SerializeToString(&outcome.body);
            return outcome;
        });
    }

    template <class T>
    static T* find(QWizard& wizard, const char* name)
    {
        // The search runs over the whole wizard and not only the current page, so widgets on pages
        // not yet visited can be reached and changed.
        T* found = wizard.findChild<T*>(QString::fromLatin1(name));
        // A missing widget records a failure naming it, but the method still returns, so the
        // caller receives nullptr.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void goTo(QWizard& wizard, int id)
    {
        // Steps forward until the requested id. When next() leaves the page unchanged because the
        // current page is incomplete, the loop stops instead of spinning, and callers assert
        // currentId to notice. Example: a document wizard with no holder chosen stops at 10 even
        // when asked for 11.
        while (wizard.currentId() < id) {
            const int before = wizard.currentId();
            wizard.next();
            if (wizard.currentId() == before)
                break;
        }
    }

    // QWizard enables Next from the current page's isComplete(), so this reads whether that page
    // accepts its present input.
    static bool nextEnabled(QWizard& wizard) { return wizard.button(QWizard::NextButton)->isEnabled(); }
};

// Restricted hours in Paris.
void Restrict(QWizard& wizard, QTime from, QTime to)
{
    // The widgets are found by name wherever their page sits and set directly, so the wizard need
    // not be on the hours page.
    wizard.findChild<QRadioButton*>("restrictedHours")->setChecked(true);
    wizard.findChild<QTimeEdit*>("toTime")->setTime(to);
    wizard.findChild<QTimeEdit*>("fromTime")->setTime(from);
    wizard.findChild<QComboBox*>("region")->setCurrentText("Europe/Paris");
}

// ---- page order, defaults and navigation ----

TEST_F(KeyWizardTest, DocumentWizardOrdersItsTwelvePagesAndStartsWithTheirDefaults)
{
    // The wizard is never shown here: page order, title, size, pixmaps and field defaults are all
    // in place right after construction.
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    const std::vector<QWizardPage*> expected{
        wizard.getCreateDocumentKeyIntroductionWizardPage(), reinterpret_cast<QWizardPage*>(wizard.getSelectRevisionWizardPage()),
        wizard.getSelectDocumentKeyPermissionsWizardPage(), reinterpret_cast<QWizardPage*>(wizard.getSelectActiveStatusWizardPage()),
        reinterpret_cast<QWizardPage*>(wizard.getSelectActiveMonthsWizardPage()),
        reinterpret_cast<QWizardPage*>(wizard.getSelectActiveDaysWizardPage()),
        reinterpret_cast<QWizardPage*>(wizard.getSelectActiveHoursWizardPage()),
        reinterpret_cast<QWizardPage*>(wizard.getSelectSessionDurationWizardPage()),
        reinterpret_cast<QWizardPage*>(wizard.getSelectExpirationDateWizardPage()),
        reinterpret_cast<QWizardPage*>(wizard.getSelectPasscodeWizardPage()), wizard.getSelectDocumentKeyUserWizardPage(),
        wizard.getCreateDocumentKeyConfirmationWizardPage()};
    // Ids run 0 to 11 in the order the pages were added, so throughout the document tests id 10 is
    // the user page and id 11 the confirmation page.
    ASSERT_EQ(wizard.pageIds(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (int id = 0; id < 12; ++id)
        EXPECT_EQ(static_cast<QObject*>(wizard.page(id)), static_cast<QObject*>(expected[id])) << id;
    EXPECT_EQ(wizard.windowTitle(), "Create Document Key Wizard");
    EXPECT_EQ(wizard.minimumSize(), QSize(800, 600));
    EXPECT_FALSE(wizard.page(0)->pixmap(QWizard::WatermarkPixmap).isNull());
    EXPECT_FALSE(wizard.page(0)->pixmap(QWizard::LogoPixmap).isNull());

    // The defaults allow viewing and searching the contents, choose the current revision and make
    // the key active. The other permissions, the hour window, the session limit and the passcode
    // are off.
    for (const char* on : {"permissionViewDocumentContents", "permissionSearchDocumentContents", "currentRevision", "active"})
        EXPECT_TRUE(wizard.field(on).toBool()) << on;
    for (const char* off : {"permissionUpdateDocument", "permissionCopyDocumentContentsFromClipboard",
                            "permissionCopyDocumentContentsToClipboard", "permissionExportDocumentContentsToTextFile",
                            "permissionExportDocumentContentsToPdfFile", "permissionPrintDocumentContents",
                            "restrictedHours", "restrictedDuration", "passcodeIsValid"})
        EXPECT_FALSE(wizard.field(off).toBool()) << off;

    // Every page up to the user page is valid on its defaults, so goTo reaches id 10 unaided. With
    // no holder chosen it goes no further, and back() from there lands on 9, the passcode page.
    wizardtest::Show(wizard);
    goTo(wizard, 10);
    ASSERT_EQ(wizard.currentId(), 10);
    wizard.back();
    EXPECT_EQ(wizard.currentId(), 9);
}

TEST_F(KeyWizardTest, FolderWizardHasNoRevisionPage)
{
    // The folder wizard has no revision page, so every later page sits one id lower than in the
    // document wizard: permissions at 1, users at 9 and confirmation at 10.
    CreateFolderKeyWizard wizard(FolderId, "Projects", nullptr);
    ASSERT_EQ(wizard.pageIds(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(static_cast<QObject*>(wizard.page(1)), wizard.getSelectFolderKeyPermissionsWizardPage());
    EXPECT_EQ(static_cast<QObject*>(wizard.page(9)), wizard.getSelectFolderKeyUserWizardPage());
    EXPECT_EQ(static_cast<QObject*>(wizard.page(10)), wizard.getCreateFolderKeyConfirmationWizardPage());
    EXPECT_EQ(wizard.windowTitle(), "Create Folder Key Wizard");
    EXPECT_TRUE(wizard.field("permissionViewFolderContents").toBool());
    EXPECT_TRUE(wizard.field("permissionSearchFolderContents").toBool());
    EXPECT_FALSE(wizard.page(0)->pixmap(QWizard::WatermarkPixmap).isNull());
}

TEST_F(KeyWizardTest, EarlierRevisionDisablesUpdateAndPasteUntilBack)
{
    // The handler must be in place before the wizard is built, so the revision list is filled from
    // these two revisions.
    serveRevisions();
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    wizardtest::Show(wizard);
    // One step moves from the introduction (0) to the revision page (1). The permission boxes are
    // reached by name although their page has not yet been shown.
    wizard.next();
    auto* update = find<QCheckBox>(wizard, "permissionUpdateDocument");
    auto* paste = find<QCheckBox>(wizard, "permissionCopyDocumentContentsFromClipboard");
    update->setChecked(true);
    paste->setChecked(true);
    // Update and paste are checked first so the test shows they are cleared, not merely greyed
    // out, when an earlier revision is chosen.
    find<QRadioButton>(wizard, "previousRevision")->setChecked(true);
    ASSERT_FALSE(wizard.field("currentRevision").toBool());
    // Entering the permissions page with an earlier revision chosen unchecks and disables update
    // and paste.
    wizard.next();
    EXPECT_FALSE(update->isChecked());
    EXPECT_FALSE(paste->isChecked());
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(paste->isEnabled());

    // Going back to the current revision enables both boxes again but does not restore their
    // earlier check marks.
    wizard.back();
    find<QRadioButton>(wizard, "currentRevision")->setChecked(true);
    wizard.next();
    EXPECT_TRUE(update->isEnabled());
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_FALSE(update->isChecked());
    EXPECT_FALSE(paste->isChecked());
}

// ---- the user page ----

TEST_F(KeyWizardTest, NextOnTheUserPageFollowsThePickersSelection)
{
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    wizardtest::Show(wizard);
    // No holder is chosen yet, so the user page keeps Next disabled.
    goTo(wizard, 10);
    ASSERT_EQ(wizard.currentId(), 10);
    EXPECT_FALSE(nextEnabled(wizard));

    // Users are offered by group: picking Editors and pressing include fills the unselected list,
    // from which one user is then added.
    pickertest::ClickItem(find<QListWidget>(wizard, "groups"), "Editors");
    QTest::mouseClick(find<QAbstractButton>(wizard, "include"), Qt::LeftButton);
    pickertest::ClickItem(find<QListWidget>(wizard, "unselectedUsers"), "Brook, Ben");
    QTest::mouseClick(find<QAbstractButton>(wizard, "add"), Qt::LeftButton);
    EXPECT_TRUE(nextEnabled(wizard));

    // Removing every chosen user disables Next again. Adding one through the picker's addUser,
    // with no click at all, enables it. So the page follows the picker's list however that list
    // changes.
    QTest::mouseClick(find<QAbstractButton>(wizard, "removeAll"), Qt::LeftButton);
    EXPECT_FALSE(nextEnabled(wizard));
    wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(7));
    EXPECT_TRUE(nextEnabled(wizard));
}

TEST_F(KeyWizardTest, UsersWhoHoldAKeyAreNotOffered)
{
    // The held keys go into the store before either wizard is built, because each wizard asks for
    // holders during construction.
    bd::DocumentKey held;
    held.mutable_document_key_document()->set_document_id(DocumentId);
    held.mutable_document_key_user()->set_user_id(4);
    m_store.documentKeys.push_back(held);
    bd::FolderKey heldFolder;
    heldFolder.mutable_folder_key_folder()->set_folder_id(FolderId);
    heldFolder.mutable_folder_key_user()->set_user_id(5);
    m_store.folderKeys.push_back(heldFolder);

    // Neither wizard is shown. The lambda returns the names offered once the Editors group is
    // included.
    const auto offered = [](QWizard& wizard) {
        pickertest::ClickItem(find<QListWidget>(wizard, "groups"), "Editors");
        QTest::mouseClick(find<QAbstractButton>(wizard, "include"), Qt::LeftButton);
        return pickertest::Texts(find<QListWidget>(wizard, "unselectedUsers"));
    };
    CreateDocumentKeyWizard documentWizard(DocumentId, "Welcome", nullptr);
    const QStringList documentOffer = offered(documentWizard);
    // User 4 holds a document key, so the document wizard hides him. User 5 holds only a folder
    // key, so the document wizard still offers Cleo. The folder wizard shows the opposite.
    EXPECT_FALSE(documentOffer.contains("Brook, Ben"));
    EXPECT_TRUE(documentOffer.contains("Crane, Cleo"));
    CreateFolderKeyWizard folderWizard(FolderId, "Projects", nullptr);
    const QStringList folderOffer = offered(folderWizard);
    EXPECT_TRUE(folderOffer.contains("Brook, Ben"));
    EXPECT_FALSE(folderOffer.contains("Crane, Cleo"));
}

// A look-up the server refuses says nothing about who holds a key, even
// when its body names users.
TEST_F(KeyWizardTest, RefusedHolderLookUpExcludesNobody)
{
    // The handler answers with an error code and a body that names user 4. DocumentKeyHolders must
    // treat the refusal as naming no holders rather than read the body.
    m_server.setHandler(common::SelectDocumentKey, [](const testserver::Request&) {
        bd::SelectDocumentKeyReply reply;
        reply.add_document_key()->mutable_document_key_user()->set_user_id(4);
        testserver::Outcome outcome;
        outcome.majorErcode = common::ServiceBadDocumentIdEr;
        reply.SerializeToString(&outcome.body);
        return outcome;
    });
    const QList<int> refused = DocumentKeyHolders(DocumentId);
    EXPECT_TRUE(refused.isEmpty());
    // The folder look-up is made to fail outright with breakOperation, and it too yields an empty
    // list.
    breakOperation(common::SelectFolderKey);
    EXPECT_TRUE(FolderKeyHolders(FolderId).isEmpty());
}

// ---- the key build ----

struct BuildCase {
    // Printed as the case's name in test output through PrintTo.
    const char* name;
    // Applied to each wizard after its expiration day has been set.
    std::function<void(QWizard&)> choose;
    // Run once on the document key's descriptor and once on the folder key's.
    std::function<void(const bd::SecurityDescriptor&)> check;
};

// gtest prints a parameter through a matching PrintTo found by argument-dependent lookup. This
// keeps the output to the case name instead of a byte dump of the std::function members.
void PrintTo(const BuildCase& c, std::ostream* out)
{
    *out << c.name;
}

// Combined with every build case below, so each choice is checked under both rule sets and the
// expiration instant on both sides of UTC.
const char* const Zones[] = {BerlinRules, NewYorkRules};

class KeyBuildTest : public KeyWizardTest, public ::testing::WithParamInterface<std::tuple<BuildCase, const char*>> {
protected:
    void SetUp() override
    {
        KeyWizardTest::SetUp();
        // Time zone data is loaded after the fixture's setup and before any test body pins a zone
        // that needs it.
        wizardtest::LoadTimeZones();
    }
};

TEST_P(KeyBuildTest, DocumentAndFolderKeysStoreTheChoice)
{
    // GetParam yields a tuple of one build case and one entry of Zones, which the structured
    // binding takes apart.
    const auto& [c, zone] = GetParam();
    // The pin lasts to the end of the test, covering both wizard builds and every read of the
    // keys.
    const wizardtest::PinnedNow now("2026-03-09 23:30:00", zone);
    CreateDocumentKeyWizard documentWizard(DocumentId, "Welcome", nullptr);
    CreateFolderKeyWizard folderWizard(FolderId, "Projects", nullptr);
    // Both wizards get the same expiration day and the same choice, so each check covers both key
    // kinds.
    for (QWizard* wizard : {static_cast<QWizard*>(&documentWizard), static_cast<QWizard*>(&folderWizard)}) {
        wizard->setField("expirationDateCalendar", QDate(2026, 3, 20));
        c.choose(*wizard);
    }
    // documentKey() and folderKey() build a key from the current field values without the wizard
    // being shown. value() throws if no key comes back, which fails the test.
    const bd::DocumentKey document = documentWizard.documentKey().value();
    const bd::FolderKey folder = folderWizard.folderKey().value();
    c.check(document.document_key_security_descriptor());
    c.check(folder.folder_key_security_descriptor());
    // The expected expiration is midnight of March 20 local time written in UTC. Under BerlinRules
    // it falls at 23:00 the evening before, one hour east of UTC on that date. Under NewYorkRules
    // it falls at 04:00 the same day, four hours west.
    for (const bd::SecurityDescriptor* d :
         {&document.document_key_security_descriptor(), &folder.folder_key_security_descriptor()}) {
        // The instant the chosen day begins on the machine's calendar.
        EXPECT_EQ(d->expiration_date(),
                  std::string(zone) == BerlinRules ? "2026-03-19 23:00:00" : "2026-03-20 04:00:00");
        // Action and audits are written even at zero, so the fields are present and not merely
        // defaulted.
        EXPECT_TRUE(d->has_expiration_action());
        EXPECT_EQ(d->expiration_action(), 0u);
        EXPECT_TRUE(d->has_audits());
        EXPECT_EQ(d->audits(), 0u);
    }
    // The creation date is the pinned instant unchanged under both rule sets, so it is stored as
    // UTC and not as local time: in Berlin it would already read March 10.
    EXPECT_EQ(document.document_key_creation_date(), "2026-03-09 23:30:00");
    EXPECT_EQ(folder.folder_key_creation_date(), "2026-03-09 23:30:00");
    EXPECT_EQ(document.document_key_document().document_name(), "Welcome");
    // Description and properties are set on the folder key even though no choice here touched
    // them.
    EXPECT_TRUE(folder.has_folder_key_description());
    EXPECT_TRUE(folder.has_folder_key_properties());
}

// A chooser that leaves every field at its default. It is also reused for the NoUser summary case.
const auto Defaults = [](QWizard&) {};

INSTANTIATE_TEST_SUITE_P(Choices, KeyBuildTest, ::testing::Combine(::testing::Values(
    BuildCase{"Defaults", Defaults, [](const bd::SecurityDescriptor& d) {
        // 0xFFFFF has the twenty lowest bits set. The cases below show that clearing "active"
        // clears bit 0 (giving 0xFFFFE), and that "june" and "sunday" clear bits 6 and 13. Twenty
        // matches the active flag plus twelve months plus seven days.
        EXPECT_EQ(d.active(), 0xFFFFFu);
        // With no hour window, both times are midnight and the region is empty.
        EXPECT_EQ(d.active_from(), "00:00:00");
        EXPECT_EQ(d.active_to(), "00:00:00");
        EXPECT_EQ(d.active_region(), "");
        EXPECT_EQ(d.session_duration(), 0);
        // The password field is present but empty when no passcode was chosen.
        EXPECT_TRUE(d.has_password());
        EXPECT_EQ(d.password(), "");
        // 0x41 has bits 0 and 6 set, one for each of the two permissions that are on by default.
        EXPECT_EQ(d.permissions(), 0x41u);
    }},
    BuildCase{"Inactive", [](QWizard& w) { w.setField("active", false); },
              [](const bd::SecurityDescriptor& d) { EXPECT_EQ(d.active(), 0xFFFFEu); }},
    BuildCase{"NoSundayNoJune", [](QWizard& w) { w.setField("sunday", false); w.setField("june", false); },
              [](const bd::SecurityDescriptor& d) { EXPECT_EQ(d.active(), 0xFFFFFu & ~(1u << 13) & ~(1u << 6)); }},
    BuildCase{"Hours", [](QWizard& w) {
                  // The window runs from 8:00 to 17:00 in Europe/Paris. The key stores the times
                  // as HH:MM:SS text and the region by name.
                  Restrict(w, QTime(8, 0), QTime(17, 0));
              },
              [](const bd::SecurityDescriptor& d) {
                  EXPECT_EQ(d.active_from(), "08:00:00");
                  EXPECT_EQ(d.active_to(), "17:00:00");
                  EXPECT_EQ(d.active_region(), "Europe/Paris");
              }},
    // The hours page allows a window of no length; the key keeps none.
    BuildCase{"EqualHours", [](QWizard& w) {
                  // From and to are both 9:00, a window of no length.
                  Restrict(w, QTime(9, 0), QTime(9, 0));
              },
              [](const bd::SecurityDescriptor& d) {
                  // The build drops such a window, giving midnight times and an empty region
                  // exactly as with no restriction.
                  EXPECT_EQ(d.active_from(), "00:00:00");
                  EXPECT_EQ(d.active_to(), "00:00:00");
                  EXPECT_EQ(d.active_region(), "");
              }},
    BuildCase{"NinetyHours", [](QWizard& w) {
                  // Index 1 of durationComboBox selects hours: 90 × 3600 = 324000 seconds.
                  w.setField("restrictedDuration", true);
                  w.setField("durationSpinBox", 90);
                  w.setField("durationComboBox", 1);
              },
              [](const bd::SecurityDescriptor& d) { EXPECT_EQ(d.session_duration(), 324000); }},
    BuildCase{"NinetyMinutes", [](QWizard& w) {
                  // The unit box stays at its default, minutes: 90 × 60 = 5400 seconds.
                  w.setField("restrictedDuration", true);
                  w.setField("durationSpinBox", 90);
              },
              [](const bd::SecurityDescriptor& d) { EXPECT_EQ(d.session_duration(), 5400); }},
    BuildCase{"Passcode", [](QWizard& w) {
                  // Setting passcodeIsValid along with the passcode marks the entry as accepted,
                  // as the passcode page would.
                  w.setField("passcode", "4711");
                  w.setField("passcodeIsValid", true);
              },
              [](const bd::SecurityDescriptor& d) {
                  // The stored password is checked only through Cryptographer: it must match the
                  // hash of 4711 and reject 4712, so the test does not depend on the stored
                  // format.
                  const Cryptographer* cryptographer = Cryptographer::instance();
                  EXPECT_TRUE(cryptographer->decodePassword(cryptographer->hashPassword("4711"), d.password()));
                  EXPECT_FALSE(cryptographer->decodePassword(cryptographer->hashPassword("4712"), d.password()));
              }}),
    ::testing::ValuesIn(Zones)));

// ---- expiration as the key validator reads it ----

// The owner picks the day from his machine's calendar; the key must serve
// until that day begins there, and not a second longer.
struct ExpiryCase {
    const char* name;
    const char* zone;
    const char* built;  // UTC
    // The day picked in the calendar, a local date.
    QDate chosen;
    const char* lastValid;  // UTC, the second before the chosen day begins locally
    const char* expired;    // UTC, the first second of that day
};

void PrintTo(const ExpiryCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExpiryTest : public KeyWizardTest, public ::testing::WithParamInterface<ExpiryCase> {
protected:
    void SetUp() override
    {
        KeyWizardTest::SetUp();
        // Zone rules must be loaded before the keys are built and before the validators read them.
        wizardtest::LoadTimeZones();
    }
};

TEST_P(ExpiryTest, TheKeyEndsWhenTheChosenDayBeginsLocally)
{
    const ExpiryCase& c = GetParam();
    bd::DocumentKey document;
    bd::FolderKey folder;
    {
        // Clock and zone are pinned only while the keys are built. The validators below run under
        // their own pins, after this scope ends.
        const wizardtest::PinnedNow now(c.built, c.zone);
        CreateDocumentKeyWizard documentWizard(DocumentId, "Welcome", nullptr);
        CreateFolderKeyWizard folderWizard(FolderId, "Projects", nullptr);
        documentWizard.setField("expirationDateCalendar", c.chosen);
        folderWizard.setField("expirationDateCalendar", c.chosen);
        // The calendar must keep the chosen day. If it moved the date, the checks below would test
        // a different day from the one the case names.
        ASSERT_EQ(documentWizard.field("expirationDateCalendar").toDate(), c.chosen);
        document = documentWizard.documentKey().value();
        folder = folderWizard.folderKey().value();
    }
    // The validators read the local zone set by ScopedTz and the rules from the shared
    // TimeZoneDatabase.
    const ScopedTz zone(c.zone);
    const boost::local_time::tz_database& zones =
        ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getTimeZoneDatabase();
    // One second before the local day begins, the key is still valid. At its first second the key
    // has expired, for document and folder keys alike.
    for (const auto& [instant, expired] : {std::pair{c.lastValid, false}, std::pair{c.expired, true}}) {
        // Each instant in turn is pinned as the validator's now.
        const utils::Clock::Pin pin(boost::posix_time::time_from_string(instant));
        EXPECT_EQ((DocumentKeyValidator(document, zones).conditions & KeyHasExpiredDate) != 0, expired) << instant;
        EXPECT_EQ((FolderKeyValidator(folder, zones).conditions & KeyHasExpiredDate) != 0, expired) << instant;
    }
}

// Worked cases. EST5 is five hours west of UTC all year: built at 01:00 UTC it is 20:00 on March 9
// locally, and March 10 begins at 05:00 UTC. CET-1 is one hour east, so March 10 begins at 23:00
// UTC on March 9. Under BerlinRules, March 30 begins two hours east of UTC. Under NewYorkRules,
// November 2 begins five hours west. In the last case, summer time starts at local midnight on
// October 18, so that midnight never occurs and the day begins at 03:00 UTC.
INSTANTIATE_TEST_SUITE_P(
    Zones, ExpiryTest,
    ::testing::Values(
        // Made at 20:00 local time for tomorrow: it must not be born expired.
        ExpiryCase{"WestOfUtc", "EST5", "2026-03-10 01:00:00", QDate(2026, 3, 10), "2026-03-10 04:59:59",
                   "2026-03-10 05:00:00"},
        ExpiryCase{"EastOfUtc", "CET-1", "2026-03-09 12:00:00", QDate(2026, 3, 10), "2026-03-09 22:59:59",
                   "2026-03-09 23:00:00"},
        ExpiryCase{"IntoSummerTime", BerlinRules, "2026-03-27 12:00:00", QDate(2026, 3, 30), "2026-03-29 21:59:59",
                   "2026-03-29 22:00:00"},
        ExpiryCase{"IntoWinterTime", NewYorkRules, "2026-10-30 12:00:00", QDate(2026, 11, 2), "2026-11-02 04:59:59",
                   "2026-11-02 05:00:00"},
        ExpiryCase{"MidnightSkipped", "BRT3BRST,M10.3.0/0,M2.3.0/0", "2026-10-15 12:00:00", QDate(2026, 10, 18),
                   "2026-10-18 02:59:59", "2026-10-18 03:00:00"}),
    [](const ::testing::TestParamInfo<ExpiryCase>& param) { return std::string(param.param.name); });

TEST_F(KeyWizardTest, RevisionIsTheMarkerOrTheChosenRevisionsStart)
{
    serveRevisions();
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    // With the current revision chosen, the key names no revision date but the far-future marker.
    EXPECT_EQ(wizard.documentKey().value().document_key_document_revision(), "9999-12-31 00:00:00");
    // Choosing an earlier revision and row 1 makes the key carry that revision's start text,
    // fraction of seconds included.
    find<QRadioButton>(wizard, "previousRevision")->setChecked(true);
    find<QListWidget>(wizard, "revisions")->setCurrentRow(1);
    EXPECT_EQ(wizard.documentKey().value().document_key_document_revision(), "2024-03-01 09:15:00.123456");
}

// Ctrl+click takes the only selection away. Previous Revision then names no
// revision, which the key build would read as the current one: neither the
// creation wizard nor the revision wizard may go on until one is chosen.
struct RevisionWizardCase {
    const char* name;
    // Builds a fresh wizard for each run and hands ownership to the test through unique_ptr.
    std::function<std::unique_ptr<QWizard>()> make;
};

void PrintTo(const RevisionWizardCase& c, std::ostream* out)
{
    *out << c.name;
}

class PreviousRevisionTest : public KeyWizardTest, public ::testing::WithParamInterface<RevisionWizardCase> {};

TEST_P(PreviousRevisionTest, NeedsARevisionChosenToGoOn)
{
    serveRevisions();
    const std::unique_ptr<QWizard> wizard = GetParam().make();
    wizardtest::Show(*wizard);
    // One next() reaches the revision page in both wizards. Its id is recorded and not assumed, so
    // the check below works for either wizard.
    wizard->next();
    find<QRadioButton>(*wizard, "previousRevision")->setChecked(true);
    auto* list = find<QListWidget>(*wizard, "revisions");
    const int revisionPage = wizard->currentId();
    // Choosing Previous Revision selects one row by itself, so Next starts out enabled.
    ASSERT_EQ(list->selectedItems().size(), 1);
    ASSERT_TRUE(nextEnabled(*wizard));

    // A Ctrl+click on the only selected row deselects it, leaving Previous Revision with no
    // revision named.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(nextEnabled(*wizard));
    // next() is refused, and the wizard stays on the revision page.
    wizard->next();
    EXPECT_EQ(wizard->currentId(), revisionPage);

    // A plain click selects row 1 and enables Next. A Ctrl+click on that row takes the selection
    // away again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(nextEnabled(*wizard));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    EXPECT_FALSE(nextEnabled(*wizard));
    // The current revision needs no row, so Next is enabled even with nothing selected.
    find<QRadioButton>(*wizard, "currentRevision")->setChecked(true);
    EXPECT_TRUE(nextEnabled(*wizard));
}

INSTANTIATE_TEST_SUITE_P(
    BothWizards, PreviousRevisionTest,
    ::testing::Values(RevisionWizardCase{"Creation",
                                         [] { return std::unique_ptr<QWizard>(new CreateDocumentKeyWizard(DocumentId, "Welcome", nullptr)); }},
                      RevisionWizardCase{"Property",
                                         [] {
                                             // SetRevisionWizard takes the document id as its last
                                             // argument, unlike the creation wizard.
                                             return std::unique_ptr<QWizard>(
                                                 new SetRevisionWizard("Welcome", "Ann Lee", nullptr, DocumentId));
                                         }}),
    [](const ::testing::TestParamInfo<RevisionWizardCase>& param) { return std::string(param.param.name); });

// The page said the key has a passcode; when the hash cannot take its lock
// the key must not be made (or changed) without one: Finish is refused with
// a warning and no key comes out, until the hash works again.
struct LockedOutCase {
    const char* name;
    // The key wizards receive the holder so that exactly one key is built. The passcode wizard
    // ignores it.
    std::function<std::unique_ptr<QWizard>(const bd::User& holder)> make;
    // Whether the wizard hands out the key (or the passcode) it was asked for.
    std::function<bool(const QWizard&)> handsOut;
};

void PrintTo(const LockedOutCase& c, std::ostream* out)
{
    *out << c.name;
}

class PasscodeLockedOutTest : public KeyWizardTest, public ::testing::WithParamInterface<LockedOutCase> {};

TEST_P(PasscodeLockedOutTest, RefusesTheKeyWithAWarning)
{
    // User 7 becomes the only holder in the key wizards.
    const std::unique_ptr<QWizard> wizard = GetParam().make(stored(7));
    wizardtest::Show(*wizard);
    // Choosing the passcode button turns noPasscode off. The fields then carry the passcode and
    // its validity as the page would set them.
    find<QRadioButton>(*wizard, "passcode")->setChecked(true);
    ASSERT_FALSE(wizard->field("noPasscode").toBool());
    wizard->setField("passcode", "4711");
    wizard->setField("passcodeIsValid", true);
    // Earlier prompts are dropped, so the count below sees only what this Finish shows.
    m_prompter.calls.clear();
    {
        // While the hasher is locked out, hashing the passcode fails. The end of the scope
        // restores it before the second attempt.
        const wizardtest::LockedOutHasher lockedOut;
        EXPECT_FALSE(GetParam().handsOut(*wizard));
        // accept() is refused: the dialog stays open, its result is not Accepted, and exactly one
        // warning with the given text is shown.
        wizard->accept();
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_NE(wizard->result(), QDialog::Accepted);
        ASSERT_EQ(m_prompter.calls.size(), 1U);
        EXPECT_EQ(m_prompter.calls.front().icon, QMessageBox::Warning);
        EXPECT_EQ(m_prompter.calls.front().text,
                  QStringLiteral("The passcode could not be encoded, so nothing was saved. Please try again."));
    }
    // Once hashing works again, the same wizard with unchanged fields hands out its result, and
    // accept() succeeds without a further prompt.
    EXPECT_TRUE(GetParam().handsOut(*wizard));
    wizard->accept();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(m_prompter.calls.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWizard, PasscodeLockedOutTest,
    ::testing::Values(
        LockedOutCase{"DocumentKey",
                      [](const bd::User& holder) {
                          // make_unique keeps the concrete type so the user page can be reached
                          // before the pointer is converted to QWizard.
                          auto wizard = std::make_unique<CreateDocumentKeyWizard>(DocumentId, "Welcome", nullptr);
                          wizard->getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(holder);
                          return std::unique_ptr<QWizard>(std::move(wizard));
                      },
                      [](const QWizard& w) {
                          // The cast is to the type that this same case's make built, so the two
                          // always match.
                          const auto& wizard = static_cast<const CreateDocumentKeyWizard&>(w);
                          const QList<bd::DocumentKey> keys = wizard.documentKeys();
                          // The key counts as handed out only when the single key and the key list
                          // both come back, and the list's one key carries a 64-character encoded
                          // passcode.
                          return wizard.documentKey().has_value() && keys.size() == 1
                              && keys.front().document_key_security_descriptor().password().size() == 64;
                      }},
        LockedOutCase{"FolderKey",
                      [](const bd::User& holder) {
                          auto wizard = std::make_unique<CreateFolderKeyWizard>(FolderId, "Projects", nullptr);
                          wizard->getSelectFolderKeyUserWizardPage()->m_selectUsersWidget->addUser(holder);
                          return std::unique_ptr<QWizard>(std::move(wizard));
                      },
                      [](const QWizard& w) {
                          const auto& wizard = static_cast<const CreateFolderKeyWizard&>(w);
                          const QList<bd::FolderKey> keys = wizard.folderKeys();
                          return wizard.folderKey().has_value() && keys.size() == 1
                              && keys.front().folder_key_security_descriptor().password().size() == 64;
                      }},
        LockedOutCase{"PasscodeProperty",
                      [](const bd::User&) {
                          // The property wizard has no holder. Its result is the encoded passcode
                          // itself.
                          return std::unique_ptr<QWizard>(new SetPasscodeWizard("Welcome", "Ann Lee", nullptr));
                      },
                      [](const QWizard& w) {
                          const std::optional<std::string> passcode = static_cast<const SetPasscodeWizard&>(w).passcode();
                          return passcode.has_value() && passcode->size() == 64;
                      }}),
    [](const ::testing::TestParamInfo<LockedOutCase>& param) { return std::string(param.param.name); });

TEST_F(KeyWizardTest, EveryChosenUserGetsAKeyNamingOnlyHimAndTheOwner)
{
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    // The three keys must share one encoded passcode. The comparison with the user cleared,
    // further down, checks exactly that.
    wizard.setField("passcode", "4711");
    wizard.setField("passcodeIsValid", true);
    // Users are added in the order 7, 3, 8.
    for (const std::int32_t id : {7, 3, 8})
        wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(id));
    // The picker keeps its selection sorted by name.
    ASSERT_EQ(pickertest::Texts(find<QListWidget>(wizard, "selectedUsers")),
              QStringList({"Archer, Ada", "Reed, Ravi", "Stone, Sara"}));
    // Keys follow the picker's name order, so index 0 is user 3, index 1 user 7 and index 2 user
    // 8.
    const QList<bd::DocumentKey> keys = wizard.documentKeys();
    ASSERT_EQ(keys.size(), 3);
    for (int index = 0; index < 3; ++index) {
        const bd::DocumentKey& key = keys[index];
        const bd::User expected = stored(std::vector<std::int32_t>{3, 7, 8}[index]);
        EXPECT_EQ(key.document_key_document().document_id(), DocumentId);
        EXPECT_TRUE(key.has_document_key_description());
        EXPECT_TRUE(key.has_document_key_properties());
        // Each key's user is compared with the stored user, and its owner with the fixture's
        // m_user.
        for (const auto& [user, want] : {std::pair{key.document_key_user(), expected}, std::pair{key.document_key_owner(), m_user}}) {
            EXPECT_EQ(user.user_id(), want.user_id());
            EXPECT_EQ(user.user_last_name(), want.user_last_name());
            EXPECT_EQ(user.user_first_name(), want.user_first_name());
            // The middle name is set even for a user who has none, so the field is present as an
            // empty string.
            EXPECT_TRUE(user.has_user_middle_name());
            // Nothing else of either: no password hash, name hash or address.
            bd::User named;
            named.set_user_id(want.user_id());
            named.set_user_last_name(want.user_last_name());
            named.set_user_first_name(want.user_first_name());
            named.set_user_middle_name(want.user_middle_name());
            EXPECT_EQ(user.SerializeAsString(), named.SerializeAsString());
        }
        // Identical but for the user: one creation date, one encoded passcode.
        bd::DocumentKey same = key;
        same.clear_document_key_user();
        // Every key, the first included, is compared with the first key after the user is cleared
        // from both.
        bd::DocumentKey first = keys[0];
        first.clear_document_key_user();
        EXPECT_EQ(same.SerializeAsString(), first.SerializeAsString());
    }

    // Folder keys differ from document keys: they name no owner, and their user part carries the
    // id without a user_name.
    CreateFolderKeyWizard folderWizard(FolderId, "Projects", nullptr);
    folderWizard.getSelectFolderKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(7));
    const QList<bd::FolderKey> folderKeys = folderWizard.folderKeys();
    ASSERT_EQ(folderKeys.size(), 1);
    EXPECT_FALSE(folderKeys[0].has_folder_key_owner());
    EXPECT_EQ(folderKeys[0].folder_key_folder().folder_id(), FolderId);
    EXPECT_EQ(folderKeys[0].folder_key_folder().folder_name(), "Projects");
    EXPECT_EQ(folderKeys[0].folder_key_user().user_id(), 7);
    EXPECT_FALSE(folderKeys[0].folder_key_user().has_user_name());
}

// ---- the summary ----

class SummaryTest : public KeyWizardTest {
protected:
    void SetUp() override
    {
        // Zone rules are loaded so the summary can format dates and hours under the pinned zone.
        KeyWizardTest::SetUp();
        wizardtest::LoadTimeZones();
    }

    // The choice is made last, on the page before the summary, where no
    // page that resets its fields on entry follows.
    QString summary(QWizard& wizard, int id, const std::function<void(QWizard&)>& choose = {})
    {
        // The wizard is shown, walked to the page before id, given the choice and moved one step
        // onto the summary. The summary is read as plain text, so markup is not part of the
        // result.
        wizardtest::Show(wizard);
        goTo(wizard, id - 1);
        if (choose)
            choose(wizard);
        wizard.next();
        EXPECT_EQ(wizard.currentId(), id);
        return wizard.currentPage()->findChild<QTextEdit*>("confirmation")->toPlainText();
    }

    // Built with the fixture, before SetUp and the test body, so every summary test treats March
    // 9, 2026, 12:00 under BerlinRules as now.
    const wizardtest::PinnedNow m_now{"2026-03-09 12:00:00", BerlinRules};
};

TEST_F(SummaryTest, DefaultsReadAsSentences)
{
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    // One holder makes the user page complete, so the summary page can be reached.
    wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(7));
    const QString text = summary(wizard, 11);
    // The expected date and day count are read back from the calendar's default instead of being
    // fixed, so only the wording is checked.
    const QString expiration = wizard.field("expirationDateCalendar").toDate().toString("dddd, MMMM d, yyyy");
    const QString expected = QStringLiteral(
        "The document key will access the current revision of the document.\n\n"
        "The document key will have the following permissions associated with it: \n"
        "Allow the contents of the document to be viewed\nAllow the contents of the document to be searched\n"
        "The document key will have an active status.\n\n"
        "The document key will be active during the following months:\n"
        "January\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\nNovember\nDecember\n"
        "The document key will be active on the following days:\n"
        "Monday\nTuesday\nWednesday\nThursday\nFriday\nSaturday\nSunday\n"
        "The document key will not be restricted to a time interval during the day.\n"
        "The document key will not have a session duration associated with it.\n"
        "The document key's expiration date will be %1, in %2 days.\n"
        "The document key will not have a passcode.\n"
        "A document key with these selections will be created for each of the following users:\n"
        "Reed, Ravi ");
    // Counts from the pinned day, March 9, to the default expiration. The test accepts either 365
    // or 366 days.
    const qint64 days = QDate(2026, 3, 9).daysTo(wizard.field("expirationDateCalendar").toDate());
    EXPECT_TRUE(days == 365 || days == 366) << days;
    // The user has no middle name: his item ends with the blank after the first name.
    EXPECT_EQ(text.toStdString(), expected.arg(expiration).arg(days).toStdString());
}

struct RedCase {
    const char* name;
    std::function<void(QWizard&)> choose;
    // The summary sentence that must appear in red.
    QString line;
    // "Now" when the summary is shown, when the wizard stayed open that long.
    const char* later = nullptr;
};

void PrintTo(const RedCase& c, std::ostream* out)
{
    *out << c.name;
}

class RedSummaryTest : public SummaryTest, public ::testing::WithParamInterface<RedCase> {};

TEST_P(RedSummaryTest, UnusableChoiceIsShownInRed)
{
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    // The choice is applied before the wizard is shown.
    GetParam().choose(wizard);
    wizardtest::Show(wizard);
    // goTo may stop early when a choice leaves a page incomplete. The summary page is filled
    // directly below in any case.
    goTo(wizard, 10);
    // The later pin, when given, starts only after the pages are walked, so it affects just the
    // summary.
    std::optional<utils::Clock::Pin> later;
    if (GetParam().later)
        later.emplace(boost::posix_time::time_from_string(GetParam().later));
    // Straight to the summary, as a user with no one chosen cannot go.
    wizard.getCreateDocumentKeyConfirmationWizardPage()->initializePage();
    // toHtml keeps the colour styling that toPlainText drops.
    const QString html = wizard.getCreateDocumentKeyConfirmationWizardPage()->findChild<QTextEdit*>("confirmation")->toHtml();
    const int at = html.indexOf(GetParam().line);
    ASSERT_GE(at, 0) << html.toStdString();
    // The line is red when the nearest red style before it opens after the last span closed before
    // it, that is, when the line sits inside a red span. If neither is found, both indexes are -1
    // and the check fails.
    EXPECT_TRUE(html.lastIndexOf("color:#ff0000", at) > html.lastIndexOf("</span>", at)) << html.toStdString();
}

// Builds a chooser that turns each named boolean field off. The vector is captured by copy, so the
// returned lambda keeps the names after the call's argument is gone.
const auto AllOff = [](const std::vector<const char*>& fields) {
    return [fields](QWizard& w) {
        for (const char* f : fields)
            w.setField(f, false);
    };
};

// ExpiresToday chooses March 10 and moves now to 08:00 UTC on March 10, which is March 10 in
// Berlin as well, so the summary says "today". NoUser changes nothing and adds no holder.
INSTANTIATE_TEST_SUITE_P(Red, RedSummaryTest, ::testing::Values(
    RedCase{"NoPermission", AllOff({"permissionViewDocumentContents", "permissionSearchDocumentContents"}),
            "The document key does not have any permissions associated with it."},
    RedCase{"NotActive", AllOff({"active"}), "The document key will not have an active status."},
    RedCase{"NoMonth", AllOff({"january", "february", "march", "april", "may", "june", "july", "august", "september",
                               "october", "november", "december"}),
            "The document key will not be active during any months."},
    RedCase{"NoDay", AllOff({"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"}),
            "The document key will not be active on any days."},
    RedCase{"ExpiresToday", [](QWizard& w) { w.setField("expirationDateCalendar", QDate(2026, 3, 10)); },
            "The document key's expiration date will be Tuesday, March 10, 2026, today.", "2026-03-10 08:00:00"},
    RedCase{"NoUser", Defaults, "No users have been selected."}));

struct LineCase {
    const char* name;
    std::function<void(QWizard&)> choose;
    QString line;
    // Text that must not appear in the summary. An empty value skips that check.
    QString absent;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineSummaryTest : public SummaryTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineSummaryTest, LineFollowsTheBuiltKey)
{
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(7));
    const QString text = summary(wizard, 11, GetParam().choose);
    EXPECT_TRUE(text.contains(GetParam().line)) << text.toStdString();
    if (!GetParam().absent.isEmpty()) {
        EXPECT_FALSE(text.contains(GetParam().absent)) << text.toStdString();
    }
}

// With now pinned to March 9, March 10 reads as "tomorrow". Hours appear in 12-hour form, so 17:00
// shows as 5:00 PM.
INSTANTIATE_TEST_SUITE_P(Lines, LineSummaryTest, ::testing::Values(
    LineCase{"Hours", [](QWizard& w) {
                 Restrict(w, QTime(8, 0), QTime(17, 0));
             },
             "The document key will be active during the time interval from 8:00 AM to 5:00 PM.", ""},
    // The key keeps no window of no length, and the summary says so.
    LineCase{"EqualHours", [](QWizard& w) {
                 Restrict(w, QTime(9, 0), QTime(9, 0));
             },
             "The document key will not be restricted to a time interval during the day.", "from 9:00 AM to 9:00 AM"},
    LineCase{"Duration", [](QWizard& w) {
                 w.setField("restrictedDuration", true);
                 w.setField("durationSpinBox", 90);
                 w.setField("durationComboBox", 1);
             },
             "The document key will have a session duration of 90 hours.", ""},
    LineCase{"Tomorrow", [](QWizard& w) { w.setField("expirationDateCalendar", QDate(2026, 3, 10)); },
             "The document key's expiration date will be Tuesday, March 10, 2026, tomorrow.", "tommorrow"},
    LineCase{"Passcode", [](QWizard& w) {
                 w.setField("passcode", "4711");
                 w.setField("passcodeIsValid", true);
             },
             "The document key has a passcode that has been entered and validated.", ""}));

TEST_F(SummaryTest, UserNamesAreShownAsTyped)
{
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    bd::User user = stored(7);
    // The names hold markup and %-placeholders. The summary must show them verbatim, neither as
    // formatting nor filled in by QString::arg with other text.
    user.set_user_last_name("<b>%2</b>");
    user.set_user_first_name("%1");
    user.set_user_middle_name("M");
    wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(user);
    const QString text = summary(wizard, 11);
    // The user item is the last name, a comma, the first name, then the middle name.
    EXPECT_TRUE(text.trimmed().endsWith("<b>%2</b>, %1 M")) << text.toStdString();
}

TEST_F(SummaryTest, FolderPermissionsListWhatIsGranted)
{
    // Each call builds a fresh folder wizard with user 7, so the summary can be reached.
    const auto permissionsLine = [this](bool view, bool search) {
        CreateFolderKeyWizard wizard(FolderId, "Projects", nullptr);
        wizard.getSelectFolderKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(7));
        wizard.setField("permissionViewFolderContents", view);
        wizard.setField("permissionSearchFolderContents", search);
        return summary(wizard, 10).section('\n', 0, 2 - (view ? 0 : 1) - (search ? 0 : 1));
    };
    EXPECT_EQ(permissionsLine(true, true), "The folder key will have the following permissions associated with it:\n"
                                           "Allow the contents of the folder to be viewed\n"
                                           "Allow the contents of the folder to be searched");
    EXPECT_EQ(permissionsLine(false, true), "The folder key will have the following permissions associated with it:\n"
                                            "Allow the contents of the folder to be searched");
    EXPECT_EQ(permissionsLine(false, false), "The folder key does not have any permissions associated with it.");
}

// ---- the caller's last step, against the server ----

TEST_F(KeyWizardTest, FinishGivesEveryChosenUserHisKeyInTheUserPagesOrder)
{
    CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
    SelectUsersWidget* picker = wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget;
    // Users 7 and 3 are added in code before the wizard is shown, so goTo passes the user page and
    // reaches 10.
    picker->addUser(stored(7));
    picker->addUser(stored(3));
    wizardtest::Show(wizard);
    goTo(wizard, 10);
    ASSERT_TRUE(nextEnabled(wizard));
    // A third holder, user 4, is added through the page's own controls on top of the two added in
    // code.
    pickertest::ClickItem(find<QListWidget>(wizard, "groups"), "Editors");
    QTest::mouseClick(find<QAbstractButton>(wizard, "include"), Qt::LeftButton);
    pickertest::ClickItem(find<QListWidget>(wizard, "unselectedUsers"), "Brook, Ben");
    QTest::mouseClick(find<QAbstractButton>(wizard, "add"), Qt::LeftButton);
    wizard.next();
    ASSERT_EQ(wizard.currentId(), 11);
    // Finish must accept the dialog. The cancel tests below show that the sender passes nothing on
    // for a wizard that was not finished.
    wizard.button(QWizard::FinishButton)->click();
    ASSERT_EQ(wizard.result(), QDialog::Accepted);

    const std::size_t before = m_store.documentKeys.size();
    std::vector<std::pair<common::Opcode, bool>> answers;
    // The sender passes each serialized insert to the callback, which dispatches it to the test
    // server and records its opcode and whether it went through without error. The sender returns
    // the number it sent.
    const int sent = keycreation::SendDocumentKeyInserts(
        wizard, [&answers](common::Opcode major, common::Opcode minor, const std::string& request) {
            MessageDispatcher dispatcher(major, minor, request);
            answers.emplace_back(major, dispatcher.dispatch() && dispatcher.noEr());
        });
    EXPECT_EQ(sent, 3);
    ASSERT_EQ(answers.size(), 3u);
    for (const auto& [major, ok] : answers) {
        EXPECT_EQ(major, common::InsertDocumentKey);
        EXPECT_TRUE(ok);
    }
    // New keys are appended to the store, so the entries from before onward are exactly these
    // inserts in the order they arrived.
    ASSERT_EQ(m_store.documentKeys.size(), before + 3);
    std::vector<std::int32_t> holders;
    for (std::size_t index = before; index < m_store.documentKeys.size(); ++index)
        holders.push_back(m_store.documentKeys[index].document_key_user().user_id());
    ASSERT_EQ(pickertest::Texts(find<QListWidget>(wizard, "selectedUsers")),
              QStringList({"Archer, Ada", "Brook, Ben", "Reed, Ravi"}));
    // The picker sorts by name (Archer 3, Brook 4, Reed 7), and the inserts arrive in that same
    // order.
    const std::vector<std::int32_t> expected{3, 4, 7};
    EXPECT_EQ(holders, expected);

    // A second wizard offers none of them again.
    CreateDocumentKeyWizard again(DocumentId, "Welcome", nullptr);
    // This wizard is built after the inserts, so its holder look-up already sees the three new
    // keys.
    pickertest::ClickItem(find<QListWidget>(again, "groups"), "Editors");
    QTest::mouseClick(find<QAbstractButton>(again, "include"), Qt::LeftButton);
    const QStringList offered = pickertest::Texts(find<QListWidget>(again, "unselectedUsers"));
    EXPECT_FALSE(offered.contains("Brook, Ben"));
    EXPECT_FALSE(offered.contains("Archer, Ada"));
    EXPECT_TRUE(offered.contains("Crane, Cleo"));
}

// The user leaves a wizard with a holder chosen and every page valid, and
// the caller goes on to its last step as after any run of the wizard.
enum class Leave { CancelButton, EscapeKey, NeverRun };

struct CancelCase {
    const char* name;
    bool folderKey;
    Leave leave;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class KeyWizardCancelTest : public KeyWizardTest, public ::testing::WithParamInterface<CancelCase> {
protected:
    static void leave(QWizard& wizard, Leave how)
    {
        // NeverRun leaves the wizard untouched. The other two ways show it, walk to page 5 and
        // leave with the Cancel button or Escape, after which it must be hidden.
        if (how == Leave::NeverRun)
            return;
        wizardtest::Show(wizard);
        goTo(wizard, 5);
        ASSERT_EQ(wizard.currentId(), 5);
        if (how == Leave::CancelButton)
            QTest::mouseClick(wizard.button(QWizard::CancelButton), Qt::LeftButton);
        else
            QTest::keyClick(&wizard, Qt::Key_Escape);
        ASSERT_FALSE(wizard.isVisible());
    }
};

TEST_P(KeyWizardCancelTest, CancelLeavesTheServerWithoutNewKeys)
{
    // Store sizes are noted first so the checks at the end can show nothing was added.
    const std::size_t documentKeys = m_store.documentKeys.size();
    const std::size_t folderKeys = m_store.folderKeys.size();
    std::vector<common::Opcode> sent;
    // The callback dispatches whatever it receives, so any insert that slipped through would show
    // in sent and in the store counts.
    const keycreation::SendRequest send = [&sent](common::Opcode major, common::Opcode minor, const std::string& request) {
        sent.push_back(major);
        MessageDispatcher dispatcher(major, minor, request);
        dispatcher.dispatch();
    };
    // Starts at -1, so a branch that never calls a sender fails the check below.
    int handedOn = -1;
    if (GetParam().folderKey) {
        CreateFolderKeyWizard wizard(FolderId, "Projects", nullptr);
        wizard.getSelectFolderKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(3));
        leave(wizard, GetParam().leave);
        // The wizard still builds a key for its holder after being left. A zero count below
        // therefore comes from the sender declining the unfinished wizard, not from an empty key
        // list.
        ASSERT_EQ(wizard.folderKeys().size(), 1) << "the key the user did not finish";
        handedOn = keycreation::SendFolderKeyInserts(wizard, send);
    } else {
        CreateDocumentKeyWizard wizard(DocumentId, "Welcome", nullptr);
        wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(3));
        leave(wizard, GetParam().leave);
        ASSERT_EQ(wizard.documentKeys().size(), 1) << "the key the user did not finish";
        handedOn = keycreation::SendDocumentKeyInserts(wizard, send);
    }
    EXPECT_EQ(handedOn, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(m_store.documentKeys.size(), documentKeys);
    EXPECT_EQ(m_store.folderKeys.size(), folderKeys);
}

INSTANTIATE_TEST_SUITE_P(Ways, KeyWizardCancelTest,
                         ::testing::Values(CancelCase{"DocumentKeyCancelButton", false, Leave::CancelButton},
                                           CancelCase{"DocumentKeyEscape", false, Leave::EscapeKey},
                                           CancelCase{"DocumentKeyNeverRun", false, Leave::NeverRun},
                                           CancelCase{"FolderKeyCancelButton", true, Leave::CancelButton},
                                           CancelCase{"FolderKeyEscape", true, Leave::EscapeKey}),
                         [](const ::testing::TestParamInfo<CancelCase>& c) { return std::string(c.param.name); });

TEST_F(KeyWizardTest, FolderKeysGoOutOneInsertEach)
{
    // The final count of 2 holds only if the store has no key for this folder before the inserts
    // below.
    testserver::RemoveGivenKeys(m_store);
    CreateFolderKeyWizard wizard(FolderId, "Projects", nullptr);
    wizard.getSelectFolderKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(8));
    wizard.getSelectFolderKeyUserWizardPage()->m_selectUsersWidget->addUser(stored(5));
    std::vector<common::Opcode> sent;
    // This overload takes the key list directly, so it sends without the wizard having been run or
    // accepted. Each insert must use the default minor opcode and succeed.
    keycreation::SendFolderKeyInserts(wizard.folderKeys(), [&sent](common::Opcode major, common::Opcode minor, const std::string& request) {
        EXPECT_EQ(minor, common::DefaultOpcode);
        MessageDispatcher dispatcher(major, minor, request);
        EXPECT_TRUE(dispatcher.dispatch() && dispatcher.noEr());
        sent.push_back(major);
    });
    EXPECT_EQ(sent, std::vector<common::Opcode>(2, common::InsertFolderKey));
    // The second insert for a holder is refused as a duplicate.
    keycreation::SendFolderKeyInserts(wizard.folderKeys(), [](common::Opcode major, common::Opcode minor, const std::string& request) {
        // Only delivery is checked here. The count below shows that the server stored no second
        // key for either holder.
        MessageDispatcher dispatcher(major, minor, request);
        EXPECT_TRUE(dispatcher.dispatch());
    });
    // Counts the store's keys for this folder: two, one per holder.
    std::size_t forFolder = 0;
    for (const bd::FolderKey& key : m_store.folderKeys)
        forFolder += key.folder_key_folder().folder_id() == FolderId ? 1 : 0;
    EXPECT_EQ(forFolder, 2u);
}

} // namespace
