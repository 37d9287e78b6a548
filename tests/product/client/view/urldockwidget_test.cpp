// The web-address dock of a document, hosted the way the document editor
// window hosts it, through the whole client against the test server: what
// it lists, what the owner may change and what a key holder may only open.
// The list follows the server: a change shows only once the server made it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include "abstractviewwindow.h"
#include "addurldialog.h"
#include "applicationcomponent.h"
#include "connector.h"
#include "democontent.h"
#include "executiveconnector.h"
#include "keyopening.h"
#include "listgestures.h"
#include "opcode.h"
#include "prompter.h"
#include "url.h"
#include "urlgestures.h"
#include "urlattachments.h"
#include "urldockwidget.h"
#include "urllistwidget.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;
using listgestures::Click;
using listgestures::Row;
using listgestures::Texts;
using urlgestures::Button;
using urlgestures::DragAndDrop;
using urlgestures::DesktopBrowser;
using urlgestures::ExpectReaderOnly;
using utils::ScriptedPrompter;

// A window that hosts the dock as the document editor window does: requests
// leave through sendRequest, and only its own replies reach the dock.
class HostWindow : public AbstractViewWindow {
public:
    // Builds the dock with this window as its parent and hands it to a UrlAttachments object. That
    // object's request callback forwards major opcode, minor opcode and body unchanged to
    // sendRequest, so every request the dock causes leaves the way the window's own requests do.
    explicit HostWindow(const bd::Document& document)
        : m_dock(new UrlDockWidget(this))
        , m_attachments(new utils::UrlAttachments(
              m_dock, this, [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                  sendRequest(major, minor, request);
              }))
    {
        // The id and name come from the record that open() copied; the name ends up in the dock
        // title, checked as "URL Attachments for Welcome".
        m_attachments->setDocument(document.document_id(), QString::fromStdString(document.document_name()));
        // The dock is read-only whenever the session user does not own the document. The Welcome
        // document is the owner's case here, and OtherNotesDocumentId is the case of the reader
        // test.
        m_attachments->setReadOnly(keyopening::SessionUserId() != document.document_user_id());
        addDockWidget(Qt::BottomDockWidgetArea, m_dock);
        // The dock starts hidden; open() shows it by triggering the toggle action, the same path a
        // user takes.
        m_dock->hide();
    }

    // A reply reaches the attachments only when isOwnReply accepts it, and both the check and the
    // hand-over run inside runAtBusEdge for the reply's major opcode.
    void receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                      const std::string& request, const common::Ercode majorErcode,
                      const common::Ercode minorErcode, const std::string& reply) override
    {
        runAtBusEdge(majorOpcode, [&] {
            if (isOwnReply(majorOpcode, minorOpcode, request))
                m_attachments->receiveOwnReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
        });
    }

    UrlDockWidget* dock() const { return m_dock; }
    utils::UrlAttachments* attachments() const { return m_attachments; }

private:
    UrlDockWidget* m_dock;
    utils::UrlAttachments* m_attachments;
};

// Holds a logged-on client, the windows each test opened, and the major opcodes of every request
// sent since the last open().
class UrlDock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        // Each request leaving through the executive connector is recorded by its major opcode
        // alone, which is all that sentOf counts. The minor opcode and the body are dropped.
        QObject::connect(client.application().getExecutiveConnector(), &Connector::deliverRequest,
                         [this](const common::Opcode major, const common::Opcode, const std::string&) {
                             sent.push_back(major);
                         });
    }

    // Deletes each window still listed. A test that deletes its own window must first take it out
    // of hosts, as the add-dialog test does, or the window would be deleted twice.
    void TearDown() override
    {
        for (HostWindow* host : hosts)
            delete host;
    }

    HostWindow* open(std::int32_t documentId)
    {
        // The record is copied under the store mutex and used after the lock is released, so the
        // window is built without holding the lock. at() throws for an id the store lacks.
        bd::Document document;
        {
            const std::lock_guard<std::mutex> lock(client.server().storeMutex());
            document = client.store().documents.at(documentId);
        }
        auto* host = new HostWindow(document);
        client.application().connectAbstractViewWindow(host);
        host->show();
        hosts.push_back(host);
        // Shows the dock that the constructor hid.
        host->dock()->toggleViewAction()->trigger();
        // Drops the prompts and requests made while opening, so each test counts only what its own
        // gestures caused.
        client.prompter().calls.clear();
        sent.clear();
        return host;
    }

    std::vector<std::pair<std::string, std::string>> stored(std::int32_t documentId)
    {
        return urlgestures::StoredPages(client, documentId);
    }

    void storePage(std::int32_t documentId, const std::string& url, const std::string& description)
    {
        urlgestures::StorePage(client, documentId, url, description);
    }

    // Only message boxes count; dialogs and text prompts that the prompter also recorded are left
    // out.
    std::vector<std::string> boxes()
    {
        std::vector<std::string> texts;
        for (const ScriptedPrompter::Call& call : client.prompter().calls) {
            if (call.kind == ScriptedPrompter::Kind::Message)
                texts.push_back(call.text.toStdString());
        }
        return texts;
    }

    std::size_t sentOf(common::Opcode major) const
    {
        return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), major));
    }

    // Finds the description label by its object name, or null when the dock has none.
    static QLabel* label(const UrlDockWidget* dock)
    {
        return dock->findChild<QLabel*>(QStringLiteral("UrlDescription"));
    }

    harness::WindowHarness client;
    std::vector<HostWindow*> hosts;
    std::vector<common::Opcode> sent;
};

using urlgestures::GuideText;
using urlgestures::UserGuideText;
using urlgestures::WelcomeList;

TEST_F(UrlDock, ListsTheStoredHttpsAddressesOnceEvenAfterHidingAndShowing)
{
    // The store holds three Welcome records, as the cancelled-removal test counts, while the list
    // shows only the two in WelcomeList.
    HostWindow* host = open(testserver::DemoWelcomeDocumentId);
    EXPECT_EQ(host->dock()->windowTitle(), QStringLiteral("URL Attachments for Welcome"));
    EXPECT_EQ(Texts(host->dock()->list()), WelcomeList);

    // Hiding and showing again must not list the addresses twice; the next check compares the
    // whole list, so a repeated row fails it.
    host->dock()->toggleViewAction()->trigger();
    EXPECT_TRUE(host->dock()->isHidden());
    host->dock()->toggleViewAction()->trigger();
    EXPECT_EQ(Texts(host->dock()->list()), WelcomeList);

    // Selecting a row shows its description in the label and opens no message box.
    Click(host->dock()->list(), Row(host->dock()->list(), UserGuideText));
    EXPECT_EQ(label(host->dock())->text(), QStringLiteral("The whole user guide"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UrlDock, AddsWhatTheDialogGivesOnceTheServerStoredIt)
{
    HostWindow* host = open(testserver::DemoWelcomeDocumentId);
    // The address field may open with text in it, so it is emptied before the new address is
    // typed. Ok must be enabled once both fields are filled.
    client.prompter().onDialog = [](QDialog& dialog) {
        auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("Url"));
        address->selectAll();
        QTest::keyClick(address, Qt::Key_Delete);
        QTest::keyClicks(address, QStringLiteral("https://tessarin.invalid/faq"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("UrlDescription")), QStringLiteral("Questions"));
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("Ok"))->isEnabled());
        return static_cast<int>(QDialog::Accepted);
    };
    QTest::mouseClick(Button(host->dock(), "Add"), Qt::LeftButton);

    // The expected order matches a byte-wise sort of the texts: 'U' (0x55) comes before 'f'
    // (0x66), which comes before 'g' (0x67), so the new address sits between the two stored ones.
    EXPECT_EQ(Texts(host->dock()->list()),
              (std::vector<std::string>{UserGuideText, "https://tessarin.invalid/faq", GuideText}));
    const auto pages = stored(testserver::DemoWelcomeDocumentId);
    EXPECT_NE(std::find(pages.begin(), pages.end(), std::pair<std::string, std::string>{"https://tessarin.invalid/faq", "Questions"}),
              pages.end());
    // Exactly one insert request is sent, and the record is stored with the typed description.
    EXPECT_EQ(sentOf(common::InsertDocumentWebpage), 1U);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UrlDock, DropOfHttpsLinksAddsEachAndOneHttpLinkRefusesTheWholeDrop)
{
    HostWindow* host = open(testserver::DemoWelcomeDocumentId);
    // One http link among the dropped links makes the drag-enter refused. DragAndDrop then returns
    // before any drop, nothing is sent, and the list stays as it was.
    EXPECT_FALSE(DragAndDrop(host->dock(), {"https://tessarin.invalid/a", "http://tessarin.invalid/b"}));
    EXPECT_EQ(sentOf(common::InsertDocumentWebpage), 0U);
    EXPECT_EQ(Texts(host->dock()->list()), WelcomeList);

    // Two https links give two insert requests, one per link, and the stored count goes from three
    // to five.
    EXPECT_TRUE(DragAndDrop(host->dock(), {"https://tessarin.invalid/a", "https://tessarin.invalid/b"}));
    EXPECT_EQ(sentOf(common::InsertDocumentWebpage), 2U);
    // The same byte order applies: "User Guide" comes before "a" and "b", and both come before
    // "guide".
    EXPECT_EQ(Texts(host->dock()->list()), (std::vector<std::string>{UserGuideText, "https://tessarin.invalid/a",
                                                                     "https://tessarin.invalid/b", GuideText}));
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).size(), 5U);
}

TEST_F(UrlDock, TakesADescriptionOf255CharactersAndDrops256)
{
    HostWindow* host = open(testserver::DemoWelcomeDocumentId);
    Click(host->dock()->list(), Row(host->dock()->list(), GuideText));
    // The queued answers are 255 characters, one character more, and an empty text. The three Edit
    // clicks consume them in that order.
    const QString longest(255, QLatin1Char('d'));
    client.prompter().texts = {longest, longest + QLatin1Char('e'), QString()};
    QTest::mouseClick(Button(host->dock(), "Edit"), Qt::LeftButton);
    QTest::mouseClick(Button(host->dock(), "Edit"), Qt::LeftButton);
    QTest::mouseClick(Button(host->dock(), "Edit"), Qt::LeftButton);

    // Only the first edit is sent. The 256-character text and the empty one cause no update, so
    // the 255-character description stays in the label, the status tip and the store.
    EXPECT_EQ(sentOf(common::UpdateDocumentWebpage), 1U);
    EXPECT_EQ(label(host->dock())->text(), longest);
    EXPECT_EQ(Row(host->dock()->list(), GuideText)->data(Qt::StatusTipRole).toString(), longest);
    const auto pages = stored(testserver::DemoWelcomeDocumentId);
    EXPECT_NE(std::find(pages.begin(), pages.end(), std::pair<std::string, std::string>{GuideText, longest.toStdString()}),
              pages.end());
    // The title of the first prompt names the edited address in brackets.
    ASSERT_FALSE(client.prompter().calls.empty());
    EXPECT_EQ(client.prompter().calls.front().title,
              QStringLiteral("Edit URL Description [https://tessarin.invalid/guide]"));
}

// QUrl writes the stored "https://Tessarin.invalid/User%20Guide" as
// "https://tessarin.invalid/User Guide"; the record is named by what the
// server stored, or the server would change nothing.
TEST_F(UrlDock, DescribesAndRemovesAnAddressStoredInAnotherForm)
{
    HostWindow* host = open(testserver::DemoWelcomeDocumentId);
    UrlListWidget* list = host->dock()->list();
    // Edits the row whose shown text differs from the stored address.
    Click(list, Row(list, UserGuideText));
    client.prompter().texts = {QStringLiteral("Everything")};
    QTest::mouseClick(Button(host->dock(), "Edit"), Qt::LeftButton);

    // The update reached the record stored under WelcomeUserGuideUrl, not one named by the shown
    // text.
    auto pages = stored(testserver::DemoWelcomeDocumentId);
    EXPECT_NE(std::find(pages.begin(), pages.end(),
                        std::pair<std::string, std::string>{testserver::WelcomeUserGuideUrl, "Everything"}),
              pages.end());
    EXPECT_EQ(label(host->dock())->text(), QStringLiteral("Everything"));

    // Ok is scripted for the confirmation. Its text shows the address the way the list does, while
    // the delete must name the stored form for the record to go.
    client.prompter().buttons = {QMessageBox::Ok};
    QTest::mouseClick(Button(host->dock(), "Remove"), Qt::LeftButton);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Delete webpage (https://tessarin.invalid/User Guide)?"});
    EXPECT_EQ(Texts(list), std::vector<std::string>{GuideText});
    pages = stored(testserver::DemoWelcomeDocumentId);
    // No record in the stored form is left.
    EXPECT_EQ(std::count_if(pages.begin(), pages.end(),
                            [](const auto& page) { return page.first == testserver::WelcomeUserGuideUrl; }),
              0);
}

TEST_F(UrlDock, RefusedChangesLeaveTheListAsTheServerHasItAndSaySo)
{
    HostWindow* host = open(testserver::DemoWelcomeDocumentId);
    UrlListWidget* list = host->dock()->list();
    {
        // Another window removed it meanwhile.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // Removes the guide record behind the client's back, so the client still lists it but the
        // server has nothing to update or delete.
        std::erase_if(client.store().webpages,
                      [](const bd::DocumentWebpage& page) { return page.document_webpage_url() == GuideText; });
    }
    Click(list, Row(list, GuideText));
    client.prompter().texts = {QStringLiteral("Renamed")};
    // The edit and the removal are each sent once, and the server refuses both.
    QTest::mouseClick(Button(host->dock(), "Edit"), Qt::LeftButton);
    client.prompter().buttons = {QMessageBox::Ok};
    QTest::mouseClick(Button(host->dock(), "Remove"), Qt::LeftButton);

    EXPECT_EQ(sentOf(common::UpdateDocumentWebpage), 1U);
    EXPECT_EQ(sentOf(common::DeleteDocumentWebpage), 1U);
    // After the refusals, the list, the status tip and the label still show the server's
    // description "User guide" and not "Renamed".
    EXPECT_EQ(Texts(list), WelcomeList);
    EXPECT_EQ(Row(list, GuideText)->data(Qt::StatusTipRole).toString(), QStringLiteral("User guide"));
    EXPECT_EQ(label(host->dock())->text(), QStringLiteral("User guide"));
    // One message per refusal, with the removal's confirmation between them, in the order the
    // gestures ran.
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "The description was not changed: the server refused it or could not be reached.",
                           "Delete webpage (https://tessarin.invalid/guide)?",
                           "The web address was not removed: the server refused it or could not be reached."}));
}

TEST_F(UrlDock, AnAdditionTheServerRefusesIsNotListed)
{
    HostWindow* host = open(testserver::DemoWelcomeDocumentId);
    {
        // The document went away while its window was open.
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        // With the document gone, the server refuses the insert.
        client.store().documents.erase(testserver::DemoWelcomeDocumentId);
    }
    // The client accepts the drop and sends the insert. The refused address never appears in the
    // list, and one message reports the refusal.
    EXPECT_TRUE(DragAndDrop(host->dock(), {"https://tessarin.invalid/late"}));
    EXPECT_EQ(sentOf(common::InsertDocumentWebpage), 1U);
    EXPECT_EQ(Texts(host->dock()->list()), WelcomeList);
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           "The web address was not added: the server refused it or could not be reached."});
}

TEST_F(UrlDock, CancelOnRemovalKeepsTheAddressAndSendsNothing)
{
    HostWindow* host = open(testserver::DemoWelcomeDocumentId);
    Click(host->dock()->list(), Row(host->dock()->list(), GuideText));
    // No button is scripted for the confirmation, and the test expects that to act as a cancel:
    // one box, no delete, and the list and store as before.
    QTest::mouseClick(Button(host->dock(), "Remove"), Qt::LeftButton);

    EXPECT_EQ(boxes().size(), 1U);
    EXPECT_EQ(sentOf(common::DeleteDocumentWebpage), 0U);
    EXPECT_EQ(Texts(host->dock()->list()), WelcomeList);
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).size(), 3U);
}

TEST_F(UrlDock, AWindowClosedWhileTheAddDialogRunsSendsNothing)
{
    HostWindow* host = open(testserver::DemoWelcomeDocumentId);
    // While still running, the dialog deletes the window and takes it out of hosts, so TearDown
    // does not delete it again.
    client.prompter().onDialog = [this, host](QDialog& dialog) {
        auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("Url"));
        QTest::keyClicks(address, QStringLiteral("tessarin.invalid/late"));
        // The session ran out meanwhile, and the window went.
        hosts.erase(std::find(hosts.begin(), hosts.end(), host));
        delete host;
        return static_cast<int>(QDialog::Accepted);
    };
    // addUrl is called directly. When it returns the window is gone, so only the fixture's members
    // are used after this point.
    host->dock()->addUrl();
    EXPECT_EQ(sentOf(common::InsertDocumentWebpage), 0U);
    EXPECT_EQ(stored(testserver::DemoWelcomeDocumentId).size(), 3U);
}

TEST_F(UrlDock, AKeyHolderMayOnlyListReadAndOpenHttpsAddresses)
{
    // Stores two records, one https and one http, for a document the session user does not own.
    storePage(testserver::OtherNotesDocumentId, "https://notes.invalid/shared", "Shared");
    storePage(testserver::OtherNotesDocumentId, "http://notes.invalid/plain", "Plain");
    HostWindow* host = open(testserver::OtherNotesDocumentId);
    UrlDockWidget* dock = host->dock();
    // Only the https record is listed.
    EXPECT_EQ(Texts(dock->list()), std::vector<std::string>{"https://notes.invalid/shared"});
    ExpectReaderOnly(dock);

    // Catches what the client asks the desktop to open, for the rest of this test.
    DesktopBrowser browser;
    Click(dock->list(), 0);
    EXPECT_EQ(label(dock)->text(), QStringLiteral("Shared"));
    QTest::mouseClick(Button(dock, "Load"), Qt::LeftButton);
    // An http address and "https:guide" are handed to loadUrl directly; neither must show up among
    // the opened addresses.
    host->attachments()->loadUrl(Url(QStringLiteral("http://notes.invalid/plain")));
    host->attachments()->loadUrl(Url(QStringLiteral("https:guide")));
    // Nothing a reader could not do through the buttons either.
    host->attachments()->newUrl(Url(QStringLiteral("https://notes.invalid/mine")));

    // Only the address opened through the Load button reached the browser. Nothing was sent, and
    // the store still holds exactly the two records, which includes the refused drop in
    // ExpectReaderOnly.
    EXPECT_EQ(browser.opened(), std::vector<QUrl>{QUrl(QStringLiteral("https://notes.invalid/shared"))});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(stored(testserver::OtherNotesDocumentId).size(), 2U);
}

TEST(UrlDockAlone, ShowsDescriptionsAsTextAndTakesTheDocumentNameAsItIs)
{
    // A dock with no host window; the send callback throws away every request.
    UrlDockWidget dock;
    utils::UrlAttachments attachments(&dock, nullptr, [](common::Opcode, common::Opcode, const std::string&) {});
    // The %1 and %2 in the name must reach the title as they are, not as place markers.
    attachments.setDocument(7, QStringLiteral("Budget %1 %2"));
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("URL Attachments for Budget %1 %2"));

    Url url(QStringLiteral("https://tessarin.invalid/x"));
    // Markup in a description must be shown as its characters: the label uses plain text format
    // and shows the description exactly.
    url.setDescription(QStringLiteral("<b>bold</b> <img src=\"https://tracker.invalid/p.png\">"));
    dock.list()->addUrl(url);
    dock.show();
    // Calls the click slot directly for the first row.
    dock.urlClicked(dock.list()->item(0));
    QLabel* text = dock.findChild<QLabel*>(QStringLiteral("UrlDescription"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->text(), url.getDescription());
}

// A catalogue whose dock title carries a place marker of its own.
class MarkedTranslator : public QTranslator {
public:
    // Translates only the dock title's source text in the DocumentEditorView context, into a text
    // that carries its own %2.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArrayView(context) == "DocumentEditorView" && QByteArrayView(source) == "UrlAttachments")
            return QStringLiteral("Links %2");
        return {};
    }
};

TEST(UrlDockAlone, FillsTheTitleInOneStepWhateverTheCatalogueSays)
{
    MarkedTranslator translator;
    // The translator is installed only around setDocument, which sets the title; removing it
    // afterwards leaves the title as it was set.
    QCoreApplication::installTranslator(&translator);
    UrlDockWidget dock;
    utils::UrlAttachments attachments(&dock, nullptr, [](common::Opcode, common::Opcode, const std::string&) {});
    attachments.setDocument(7, QStringLiteral("Budget"));
    QCoreApplication::removeTranslator(&translator);
    // The document name is joined to the translated text in one step, so the catalogue's %2 is
    // never filled with the name.
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("Links %2 for Budget"));
}

TEST(UrlDockAlone, NamesABadButtonWithAWarningOnly)
{
    UrlDockWidget dock;
    dock.setButtonVisible(UrlDockWidget::AllButtons, false);
    // The value 9 names no button, so the call must change nothing and Load stays enabled.
    dock.setButtonEnabled(static_cast<UrlDockWidget::Buttons>(9), false);
    // Showing Edit after hiding every button leaves Load hidden.
    dock.setButtonVisible(UrlDockWidget::EditButton, true);
    EXPECT_TRUE(Button(&dock, "Load")->isHidden());
    EXPECT_FALSE(Button(&dock, "Edit")->isHidden());
    EXPECT_TRUE(Button(&dock, "Load")->isEnabled());
}

// Each button shows its own picture, and a second dock shows the same ones
// without reading and decoding the pictures again.
TEST(UrlDockAlone, EveryButtonShowsItsPictureSharedWithEveryOtherDock)
{
    UrlDockWidget first;
    UrlDockWidget second;
    // The map is keyed by pointer, so the loop order is unspecified; none of the checks depend on
    // it.
    const std::map<const char*, const char*> pictures{{"Load", ":icons/32x32/compass.png"},
                                                      {"Add", ":icons/32x32/document_attachment_add.png"},
                                                      {"Edit", ":icons/32x32/document_attachment_edit.png"},
                                                      {"Remove", ":icons/32x32/document_attachment_delete.png"},
                                                      {"Close", ":icons/32x32/close.png"}};
    for (const auto& [name, picture] : pictures) {
        const QIcon icon = Button(&first, name)->icon();
        // The pixmap is compared with the resource image converted to the pixmap's own format, so
        // only the pixels decide.
        EXPECT_EQ(icon.pixmap(32, 32).toImage(), QImage(QString::fromLatin1(picture)).convertToFormat(
                                                     icon.pixmap(32, 32).toImage().format()))
            << name;
        // Equal cache keys show that the second dock holds the same icon data rather than a copy
        // loaded again.
        EXPECT_EQ(Button(&second, name)->icon().cacheKey(), icon.cacheKey()) << name;
    }
}

} // namespace

