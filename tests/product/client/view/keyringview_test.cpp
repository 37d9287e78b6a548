// The document and folder keyrings through the whole client, against the
// test server: opened from the browser, they list the keys the demo user
// gave; ticks are saved, reverted or offered at closing; keys are created
// and deleted; each property wizard writes its value at once, shows it in
// the row and tells the owner when the server refuses it.

#include <gtest/gtest.h>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QPointer>
#include <QSignalBlocker>
#include <QTemporaryFile>
#include <QTime>
#include <QTimeEdit>
#include <QWizard>

#include "createdocumentkeywizard.h"
#include "democontent.h"
#include "demokeys.h"
#include "documentbrowserview.h"
#include "documentkeyringpanetreewidget.h"
#include "documentkeyringview.h"
#include "folderkeyringpanetreewidget.h"
#include "folderkeyringview.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "opcode.h"
#include "recordmetatypes.h"
#include "scopedtz.h"
#include "keycreationpages.h"
#include "selectuserswidget.h"
#include "serverreplies.h"
#include "timezonedatabase.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "utils.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;

using testserver::DemoPlanDocumentId;
using testserver::DemoProjectsFolderId;
using testserver::NamelessUserId;

struct Sent {
    common::Opcode major;
    common::Opcode minor;
    std::string body;
};

class Keyrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        ASSERT_TRUE(client.trigger("DocumentBrowser"));
        // The regions the hours wizard offers, as start-up loads them.
        TimeZoneDatabase* zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
        if (zones->getTimeZoneDatabase().region_list().empty()) {
            QTemporaryFile table;
            zones->loadFromFile(
                utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.tmz"), table).toStdString());
        }
        browser = client.windows<DocumentBrowserView>().front();
        client.prompter().calls.clear();
    }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    DocumentKeyringView* openDocumentKeyring(int documentId = DemoPlanDocumentId)
    {
        bd::Document document;
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            document = client.store().documents.at(documentId);
        }
        browser->openDocumentKeyring(document);
        for (DocumentKeyringView* window : client.windows<DocumentKeyringView>()) {
            if (window->getDocumentId() == documentId) {
                record(window);
                return window;
            }
        }
        return nullptr;
    }

    FolderKeyringView* openFolderKeyring()
    {
        bd::Folder folder;
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            folder = client.store().folders.at(DemoProjectsFolderId);
        }
        browser->openFolderKeyring(folder);
        const std::vector<FolderKeyringView*> windows = client.windows<FolderKeyringView>();
        if (windows.size() != 1)
            return nullptr;
        record(windows.front());
        return windows.front();
    }

    void record(AbstractMainWindow* window)
    {
        QObject::connect(window, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& body) {
                             sent.push_back({major, minor, body});
                         });
    }

    std::size_t sentOf(common::Opcode major) const
    {
        return static_cast<std::size_t>(
            std::count_if(sent.begin(), sent.end(), [major](const Sent& s) { return s.major == major; }));
    }

    static KeyringPaneTreeWidget* pane(QWidget* window) { return window->findChild<KeyringPaneTreeWidget*>(); }

    static QTreeWidgetItem* select(QWidget* window, int userId)
    {
        QTreeWidgetItem* row = pane(window)->keyRow(userId);
        if (row != nullptr)
            pane(window)->setCurrentItem(row);
        return row;
    }

    static std::vector<std::string> names(QWidget* window)
    {
        std::vector<std::string> found;
        for (QTreeWidgetItem* row : pane(window)->keyRows())
            found.push_back(row->text(0).toStdString());
        return found;
    }

    bd::SecurityDescriptor storedDocumentKey(int userId, int documentId = DemoPlanDocumentId)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (const bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == documentId &&
                key.document_key_user().user_id() == userId)
                return key.document_key_security_descriptor();
        }
        return {};
    }

    std::string storedRevision(int userId)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        for (const bd::DocumentKey& key : client.store().documentKeys) {
            if (key.document_key_document().document_id() == DemoPlanDocumentId &&
                key.document_key_user().user_id() == userId)
                return key.document_key_document_revision();
        }
        return "(none)";
    }

    bool documentKeyStored(int userId)
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        return std::any_of(client.store().documentKeys.begin(), client.store().documentKeys.end(),
                           [userId](const bd::DocumentKey& key) {
                               return key.document_key_document().document_id() == DemoPlanDocumentId &&
                                      key.document_key_user().user_id() == userId;
                           });
    }

    // Answers the next wizard with these fields, finished.
    void answerWizard(std::vector<std::pair<const char*, QVariant>> fields)
    {
        client.prompter().onWizard = [fields](QWizard& wizard) {
            for (const auto& [name, value] : fields)
                wizard.setField(QString::fromLatin1(name), value);
            return static_cast<int>(QDialog::Accepted);
        };
    }

    std::vector<QString> messages()
    {
        std::vector<QString> texts;
        for (const auto& call : client.prompter().calls) {
            if (call.kind == utils::ScriptedPrompter::Kind::Message)
                texts.push_back(call.text);
        }
        return texts;
    }

    harness::WindowHarness client;
    DocumentBrowserView* browser = nullptr;
    std::vector<Sent> sent;
};

TEST_F(Keyrings, TheBrowserOpensOneKeyringPerDocumentWithTheKeysTheOwnerGave)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Plan Document Keyring")));
    EXPECT_EQ(names(window), (std::vector<std::string>{"Factor, Milo", "Archer, Ada", ""}));
    EXPECT_EQ(pane(window)->keyRows()[1]->text(5), QStringLiteral("90 minutes"));
    EXPECT_FALSE(window->isModified());

    EXPECT_EQ(openDocumentKeyring(), window);
    EXPECT_EQ(client.windows<DocumentKeyringView>().size(), 1U);

    FolderKeyringView* folder = openFolderKeyring();
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->windowTitle().startsWith(QStringLiteral("Projects Folder Keyring")));
    EXPECT_EQ(names(folder), (std::vector<std::string>{"", "Archer, Ada", "Factor, Milo"}));
}

TEST_F(Keyrings, SaveWritesTheTickedKeyAndSaveAllOnlyTheChangedOnes)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* milo = pane(window)->keyRow(2);
    QTreeWidgetItem* ada = pane(window)->keyRow(3);
    milo->child(0)->child(1)->setCheckState(0, Qt::Checked);  // Update
    ada->child(1)->child(6)->setCheckState(1, Qt::Unchecked);  // Sunday
    ASSERT_TRUE(window->isModified());

    select(window, 2);
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_EQ(storedDocumentKey(2).permissions() & 0x2u, 0x2u);
    EXPECT_FALSE(pane(window)->isModifiedRow(milo));
    EXPECT_TRUE(window->isModified());

    sent.clear();
    ASSERT_TRUE(client.trigger("SaveAll", window));
    EXPECT_EQ(sentOf(common::UpdateDocumentKey), 1U);
    EXPECT_EQ(storedDocumentKey(3).active() & (1u << 13), 0u);
    EXPECT_FALSE(window->isModified());

    // Nothing changed: Save All writes nothing, the document's Save still
    // writes the current key.
    sent.clear();
    ASSERT_TRUE(client.trigger("SaveAll", window));
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_EQ(sentOf(common::UpdateDocumentKey), 1U);
}

TEST_F(Keyrings, TheFolderKeyringSavesOnlyChangedKeys)
{
    FolderKeyringView* window = openFolderKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 3);
    ASSERT_TRUE(client.trigger("Save", window));
    EXPECT_TRUE(sent.empty());
    pane(window)->keyRow(3)->child(0)->child(1)->setCheckState(0, Qt::Unchecked);  // Search
    ASSERT_TRUE(client.trigger("Save", window));
    ASSERT_EQ(sentOf(common::UpdateFolderKey), 1U);
    EXPECT_FALSE(window->isModified());
}

TEST_F(Keyrings, RevertAndRevertAllPutTheStoredKeysBackAndSendNothing)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    for (int user : {2, 3})
        pane(window)->keyRow(user)->setCheckState(1, Qt::Unchecked);
    select(window, 2);
    pane(window)->setCurrentItem(pane(window)->keyRow(2)->child(1));  // a group row acts on its key
    ASSERT_TRUE(client.trigger("Revert", window));
    EXPECT_EQ(pane(window)->keyRow(2)->checkState(1), Qt::Checked);
    EXPECT_TRUE(pane(window)->isModifiedRow(pane(window)->keyRow(3)));
    ASSERT_TRUE(client.trigger("RevertAll", window));
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(pane(window)->keyRow(3)->checkState(1), Qt::Checked);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Keyrings, DeleteAsksFirstAndTheRowGoesWithTheServersKey)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 3);
    client.prompter().buttons.push_back(QMessageBox::Cancel);
    ASSERT_TRUE(client.trigger("Delete", window));
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Delete document key for Ada Archer?")));

    client.prompter().buttons.push_back(QMessageBox::Ok);
    ASSERT_TRUE(client.trigger("Delete", window));
    EXPECT_EQ(sentOf(common::DeleteDocumentKey), 1U);
    EXPECT_EQ(pane(window)->keyRow(3), nullptr);
    EXPECT_EQ(names(window), (std::vector<std::string>{"Factor, Milo", ""}));
    EXPECT_FALSE(documentKeyStored(3));
}

TEST_F(Keyrings, NewInsertsOneKeyPerChosenUserAndRowsComeFromTheReplies)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    client.prompter().onWizard = [this](QWizard& wizard) {
        auto& create = static_cast<CreateDocumentKeyWizard&>(wizard);
        for (const int id : {4, 5}) {
            bd::User user;
            {
                const std::lock_guard<std::mutex> lock(client.server().storeMutex());
                user = client.store().accounts.at(id).user;
            }
            create.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(user);
        }
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("New", window));
    EXPECT_EQ(sentOf(common::InsertDocumentKey), 2U);
    EXPECT_EQ(names(window).size(), 5U);
    EXPECT_NE(pane(window)->keyRow(4), nullptr);
    EXPECT_NE(pane(window)->keyRow(5), nullptr);
    EXPECT_TRUE(documentKeyStored(5));

    // Another window's insert for this document shows here; an update of
    // the key opener's kind (minor -33) does not.
    bd::InsertDocumentKeyRequest insert;
    *insert.mutable_document_key() = GetDocumentKey(pane(window)->keyRow(4));
    insert.mutable_document_key()->mutable_document_key_user()->set_user_id(6);
    browser->sendRequest(common::InsertDocumentKey, common::DefaultOpcode, insert.SerializeAsString());
    EXPECT_NE(pane(window)->keyRow(6), nullptr);
    bd::UpdateDocumentKeyRequest quiet;
    *quiet.mutable_document_key() = GetDocumentKey(pane(window)->keyRow(6));
    quiet.mutable_document_key()->mutable_document_key_security_descriptor()->set_session_duration(60);
    browser->sendRequest(common::UpdateDocumentKey, common::OpenDocumentKeyAction, quiet.SerializeAsString());
    EXPECT_EQ(GetDocumentKey(pane(window)->keyRow(6)).document_key_security_descriptor().session_duration(), 0);

    // A cancelled wizard makes no key.
    sent.clear();
    client.prompter().onWizard = nullptr;
    ASSERT_TRUE(client.trigger("New", window));
    EXPECT_TRUE(sent.empty());
}

struct HoursCase {
    const char* name;
    bool restricted;
    QTime from, to;
    const char* region;
    // What the key holds afterwards; nothing stored when from is null.
    const char* storedFrom;
    const char* storedTo;
    const char* storedRegion;
    const char* message;  // the start of the warning, or "" for none
};

class KeyringHours : public Keyrings, public ::testing::WithParamInterface<HoursCase> {};

TEST_P(KeyringHours, AreWrittenAtOnceOrRefusedWithAMessage)
{
    const HoursCase& c = GetParam();
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 2);
    client.prompter().onWizard = [&c](QWizard& wizard) {
        wizard.next();
        wizard.findChild<QRadioButton*>(QString::fromLatin1(c.restricted ? "restrictedHours" : "unrestrictedHours"))
            ->setChecked(true);
        wizard.findChild<QTimeEdit*>(QStringLiteral("fromTime"))->setTime(c.from);
        {
            // The page keeps To from going before From; the keyring must
            // still store hours over midnight it is handed.
            auto* to = wizard.findChild<QTimeEdit*>(QStringLiteral("toTime"));
            const QSignalBlocker keep(to);
            to->setTime(c.to);
        }
        auto* region = wizard.findChild<QComboBox*>(QStringLiteral("region"));
        if (*c.region == '\0')
            region->setCurrentIndex(-1);
        else
            region->setCurrentText(QString::fromLatin1(c.region));
        wizard.next();
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("SetActiveHours", window));
    const bd::SecurityDescriptor stored = storedDocumentKey(2);
    if (c.storedFrom == nullptr) {
        EXPECT_EQ(sentOf(common::UpdateDocumentKey), 0U);
        ASSERT_EQ(messages().size(), 1U);
        EXPECT_TRUE(messages()[0].startsWith(QString::fromLatin1(c.message)));
        EXPECT_EQ(stored.active_from(), "00:00:00");
        return;
    }
    EXPECT_EQ(sentOf(common::UpdateDocumentKey), 1U);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(stored.active_from(), c.storedFrom);
    EXPECT_EQ(stored.active_to(), c.storedTo);
    EXPECT_EQ(stored.active_region(), c.storedRegion);
    EXPECT_FALSE(window->isModified());
}

INSTANTIATE_TEST_SUITE_P(
    Keyrings, KeyringHours,
    ::testing::Values(
        HoursCase{"Restricted", true, QTime(8, 0), QTime(17, 30), "Europe/Berlin", "08:00:00", "17:30:00",
                  "Europe/Berlin", ""},
        HoursCase{"Overnight", true, QTime(22, 0), QTime(6, 0), "Asia/Tokyo", "22:00:00", "06:00:00", "Asia/Tokyo",
                  ""},
        HoursCase{"Unrestricted", false, QTime(8, 0), QTime(9, 0), "Europe/Berlin", "00:00:00", "00:00:00", "", ""},
        HoursCase{"Equal", true, QTime(9, 0), QTime(9, 0), "Europe/Berlin", nullptr, nullptr, nullptr,
                  "The active hours must begin and end at different times."},
        HoursCase{"NoRegion", true, QTime(8, 0), QTime(9, 0), "", nullptr, nullptr, nullptr,
                  "Choose the time zone of the active hours."}),
    [](const ::testing::TestParamInfo<HoursCase>& param) { return std::string(param.param.name); });

TEST_F(Keyrings, SessionDurationIsStoredInSeconds)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 2);
    const struct {
        bool restricted;
        int amount;
        int unit;
        int seconds;
        const char* shown;
    } cases[] = {{true, 90, 0, 5400, "90 minutes"}, {true, 2, 1, 7200, "2 hours"}, {false, 5, 1, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        answerWizard({{"restrictedDuration", c.restricted}, {"durationSpinBox", c.amount}, {"durationComboBox", c.unit}});
        ASSERT_TRUE(client.trigger("SetSessionDuration", window));
        EXPECT_EQ(storedDocumentKey(2).session_duration(), c.seconds);
        EXPECT_EQ(pane(window)->keyRow(2)->text(5), QString::fromLatin1(c.shown));
    }
}

TEST_F(Keyrings, ExpirationIsTheStartOfTheChosenDayOnThisMachine)
{
    const struct {
        const char* zone;
        const char* stored;
    } cases[] = {{"Asia/Tokyo", "2027-06-09 15:00:00"}, {"America/New_York", "2027-06-10 04:00:00"}};
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const ScopedTz zone(c.zone);
        answerWizard({{"expirationDateCalendar", QDate(2027, 6, 10)}});
        ASSERT_TRUE(client.trigger("SetExpirationDate", window));
        EXPECT_EQ(storedDocumentKey(3).expiration_date(), c.stored);
        // Shown back in local time: the chosen day at midnight.
        EXPECT_TRUE(pane(window)->keyRow(3)->text(6).startsWith(QStringLiteral("2027-06-10 00:00:00")));
    }
}

TEST_F(Keyrings, PasscodeIsSetAndRemoved)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 2);
    const auto choose = [this](const char* button, std::vector<std::pair<const char*, QVariant>> fields) {
        client.prompter().onWizard = [button, fields](QWizard& wizard) {
            wizard.findChild<QRadioButton*>(QString::fromLatin1(button))->setChecked(true);
            for (const auto& [name, value] : fields)
                wizard.setField(QString::fromLatin1(name), value);
            return static_cast<int>(QDialog::Accepted);
        };
    };
    choose("passcode", {{"passcodeIsValid", true}, {"passcode", QStringLiteral("4711")}});
    ASSERT_TRUE(client.trigger("SetPasscode", window));
    EXPECT_EQ(storedDocumentKey(2).password().size(), 64U);
    choose("noPasscode", {});
    ASSERT_TRUE(client.trigger("SetPasscode", window));
    EXPECT_EQ(storedDocumentKey(2).password(), "");
    EXPECT_TRUE(messages().empty());
}

TEST_F(Keyrings, RevisionIsTheCurrentOneOrTheChosenStart)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    select(window, 2);
    // The earliest revision the server lists for the document.
    std::string chosen;
    client.prompter().onWizard = [&chosen](QWizard& wizard) {
        wizard.next();
        wizard.findChild<QRadioButton*>(QStringLiteral("previousRevision"))->setChecked(true);
        auto* list = wizard.findChild<QListWidget*>(QStringLiteral("revisions"));
        list->setCurrentRow(list->count() - 1);
        chosen = wizard.field(QStringLiteral("revisionSysStart")).toString().toStdString();
        wizard.next();
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(client.trigger("SetRevision", window));
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(storedRevision(2), chosen);
    EXPECT_FALSE(pane(window)->keyRow(2)->text(2).isEmpty());
    answerWizard({{"currentRevision", true}});
    ASSERT_TRUE(client.trigger("SetRevision", window));
    EXPECT_EQ(storedRevision(2), "9999-12-31 00:00:00");
}

TEST_F(Keyrings, ARefusedChangeStaysInItsRowAndTheOwnerIsTold)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    client.server().setHandler(common::UpdateDocumentKey,
                               [](const testserver::Request&) { return testserver::Failure(common::ProtoParseFromStringEr); });
    select(window, 2);
    answerWizard({{"restrictedDuration", true}, {"durationSpinBox", 90}, {"durationComboBox", 0}});
    ASSERT_TRUE(client.trigger("SetSessionDuration", window));
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("The server did not save the key.")));
    QTreeWidgetItem* row = pane(window)->keyRow(2);
    EXPECT_EQ(row->text(5), QStringLiteral("90 minutes"));
    EXPECT_TRUE(pane(window)->isModifiedRow(row));
    EXPECT_EQ(storedDocumentKey(2).session_duration(), 0);

    // Closing with Save: refused again, told again, and the window stays.
    const QPointer<DocumentKeyringView> alive(window);
    client.prompter().buttons.push_back(QMessageBox::Save);
    window->close();
    settle();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(messages().size(), 3U);  // the prompt and the refusal
}

TEST_F(Keyrings, TheClosePromptsThreeAnswers)
{
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Discard, QMessageBox::Save}) {
        SCOPED_TRACE(answer);
        DocumentKeyringView* window = openDocumentKeyring();
        ASSERT_NE(window, nullptr);
        const QPointer<DocumentKeyringView> alive(window);
        pane(window)->keyRow(3)->setCheckState(1, Qt::Unchecked);
        sent.clear();
        client.prompter().calls.clear();
        client.prompter().buttons.push_back(answer);
        window->close();
        settle();
        ASSERT_EQ(messages().size(), 1U);
        EXPECT_EQ(messages()[0], QStringLiteral("Do you want to save your changes?"));
        EXPECT_EQ(alive.isNull(), answer != QMessageBox::Cancel);
        EXPECT_EQ(sentOf(common::UpdateDocumentKey), answer == QMessageBox::Save ? 1U : 0U);
        EXPECT_EQ((storedDocumentKey(3).active() & 1u) == 0u, answer == QMessageBox::Save);
        if (alive) {
            client.prompter().buttons.push_back(QMessageBox::Discard);
            window->close();
            settle();
        }
    }
    // Without edits it closes at once.
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    const QPointer<DocumentKeyringView> alive(window);
    client.prompter().calls.clear();
    window->close();
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(messages().empty());
}

TEST_F(Keyrings, LoggingOffOffersTheTicksForSaving)
{
    DocumentKeyringView* window = openDocumentKeyring();
    ASSERT_NE(window, nullptr);
    const QPointer<DocumentKeyringView> alive(window);
    pane(window)->keyRow(3)->setCheckState(1, Qt::Unchecked);
    client.prompter().buttons.push_back(QMessageBox::Yes);   // log off
    client.prompter().buttons.push_back(QMessageBox::Save);  // the keyring's ticks
    ASSERT_TRUE(client.trigger("LogOff"));
    settle();
    EXPECT_FALSE(client.loggedOn());
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(storedDocumentKey(3).active() & 1u, 0u);
}

TEST_F(Keyrings, DeletingTheDocumentClosesItsKeyringOnly)
{
    DocumentKeyringView* plan = openDocumentKeyring();
    DocumentKeyringView* welcome = openDocumentKeyring(testserver::DemoWelcomeDocumentId);
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(names(welcome).empty());
    pane(plan)->keyRow(2)->setCheckState(1, Qt::Unchecked);
    const QPointer<DocumentKeyringView> planAlive(plan);
    const QPointer<DocumentKeyringView> welcomeAlive(welcome);
    bd::Document document;
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        document = client.store().documents.at(DemoPlanDocumentId);
    }
    client.prompter().buttons.push_back(QMessageBox::Ok);       // the browser's confirmation
    client.prompter().buttons.push_back(QMessageBox::Discard);  // the keyring's close prompt
    browser->deleteDocument(document);
    settle();
    EXPECT_TRUE(planAlive.isNull());
    EXPECT_FALSE(welcomeAlive.isNull());
}

} // namespace
