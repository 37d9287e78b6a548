// The server's replies as the windows take them: the whole client (the real
// ApplicationComponent with its managers, the console and the windows it
// opens) against the loopback test server, which answers every request from
// the input instead of from its store. The input is a short script of user
// steps and, for each request that goes out, the reply's error codes and
// body. Every step must end in bounded time, leave no modal dialog open and
// no wait cursor set, and leave every window enabled for the next step;
// nothing may crash or trip a sanitizer or one of Qt's checks.
//
// Input: one byte, whose low three bits give the number of steps (1 + b % 8);
// one byte per step (low four bits: the step, modulo the steps below; high
// four bits: which row, item or choice it takes); then the replies in the order the requests go
// out, each a flags byte (bit 0: answer as the test server would, from its
// demo store), the major and minor error code (signed bytes), a two-byte
// little-endian length and the body. When the replies run out the test
// server answers. With bit 3 of the first byte set, each step takes two
// bytes: the first names the windows it acts on (modulo four: the document
// windows of the steps below, the message browser, the document and folder
// keyrings, the message reader and editor), the second is read as above by that family's steps. Inputs
// without the bit read as they always have, so the stored cases still reach
// the windows they were kept for.
//
// With TESSARIN_WINDOWREPLIES_RECORD naming a directory, each input is
// written there again with every answer the test server gave spelled out as
// a reply, and with TESSARIN_WINDOWHANDLERS_RECORD each request with its
// answer as an input of the handler target: that is how both stored corpora
// were seeded from real replies.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QToolButton>
#include <QWizard>

#include "abstractviewwindow.h"
#include "consoleview.h"
#include "createdocumentkeywizard.h"
#include "democontent.h"
#include "documentbrowserview.h"
#include "documenteditor.h"
#include "documenteditorview.h"
#include "documentkeysview.h"
#include "folderkeysview.h"
#include "itemtype.h"
#include "keyspanetreewidget.h"
#include "mainpanelistwidget.h"
#include "sidepanelistwidget.h"
#include "urldockwidget.h"
#include "usergroupbrowserview.h"
#include "windowharness.h"
#include "windowscript.h"
#include "windowsteps.h"

namespace {

namespace bd = brel::data;
using windowscript::Require;
using windowsteps::Browser;
using windowsteps::FillIn;
using windowsteps::GoTo;
using windowsteps::ItemsWith;
using windowsteps::Latest;
using windowsteps::MainPane;
using windowsteps::OpenedOrLatest;
using windowsteps::Pick;

enum Step : std::uint8_t {
    OpenHomeFolder,
    OpenItem,
    OpenDocument,
    OpenShortcut,
    Save,
    ShowRevisions,
    AddWebAddress,
    Search,
    Restore,
    Options,
    IncludeGroup,
    MoveFolder,
    CloseEditor,
    GrantedKeys,
    Groups,
    GroupMembers,
    StepCount
};

// The windows a step of a two-byte script acts on.
enum Family : std::uint8_t { DocumentWindows, MessageBrowser, Keyrings, MessageWindows, FamilyCount };

// What a step may take at most, sanitizers and a loaded machine included.
constexpr auto StepBound = std::chrono::seconds(10);

// Reads the replies of the input one after another and answers the test
// server's requests with them.
class ReplyScript
{
public:
    void play(const std::uint8_t* data, std::size_t size)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_data = data;
        m_size = size;
        m_at = 0;
        m_recorded.clear();
    }

    void stop()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_data = nullptr;
        m_size = 0;
        m_at = 0;
    }

    // Runs on the server's thread.
    testserver::Outcome answer(const testserver::Request& request,
                               const std::function<testserver::Outcome()>& handlerAnswer)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_data == nullptr || m_size - m_at < 5 || (m_data[m_at] & 1U) != 0) {
            if (m_data != nullptr && m_at < m_size)
                m_at = std::min(m_size, m_at + 5);
            const testserver::Outcome real = handlerAnswer();
            if (m_data != nullptr) {
                record(real);
                recordForHandlers(request, real);
            }
            return real;
        }
        const std::uint8_t* head = m_data + m_at;
        testserver::Outcome outcome;
        outcome.majorErcode = static_cast<std::int8_t>(head[1]);
        outcome.minorErcode = static_cast<std::int8_t>(head[2]);
        const std::size_t length = std::min<std::size_t>(head[3] | head[4] << 8, m_size - m_at - 5);
        outcome.body.assign(reinterpret_cast<const char*>(head + 5), length);
        m_at += 5 + length;
        record(outcome);
        return outcome;
    }

    std::string recorded() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_recorded;
    }

private:
    static void recordForHandlers(const testserver::Request& request, const testserver::Outcome& outcome)
    {
        const char* directory = std::getenv("TESSARIN_WINDOWHANDLERS_RECORD");
        if (directory == nullptr || request.body.size() > 0xFFFF || request.majorOpcode < 0 ||
            request.majorOpcode >= 76)
            return;
        std::size_t minor = 0;
        while (minor < windowscript::MinorOpcodes.size() && windowscript::MinorOpcodes[minor] != request.minorOpcode)
            ++minor;
        static int written = 0;
        std::ofstream out(std::string(directory) + "/recorded-" + std::to_string(++written), std::ios::binary);
        const char head[] = {static_cast<char>(request.majorOpcode),
                             static_cast<char>(minor % windowscript::MinorOpcodes.size()),
                             static_cast<char>(outcome.majorErcode), static_cast<char>(outcome.minorErcode),
                             static_cast<char>(request.body.size() & 0xFFU),
                             static_cast<char>(request.body.size() >> 8)};
        out.write(head, sizeof head);
        out << request.body << outcome.body;
    }

    void record(const testserver::Outcome& outcome)
    {
        const bool fits = outcome.body.size() <= 0xFFFF &&
                          outcome.majorErcode == static_cast<std::int8_t>(outcome.majorErcode) &&
                          outcome.minorErcode == static_cast<std::int8_t>(outcome.minorErcode);
        m_recorded.push_back(static_cast<char>(fits ? 0 : 1));
        m_recorded.push_back(static_cast<char>(fits ? outcome.majorErcode : 0));
        m_recorded.push_back(static_cast<char>(fits ? outcome.minorErcode : 0));
        const std::size_t length = fits ? outcome.body.size() : 0;
        m_recorded.push_back(static_cast<char>(length & 0xFFU));
        m_recorded.push_back(static_cast<char>(length >> 8));
        if (fits)
            m_recorded += outcome.body;
    }

    mutable std::mutex m_mutex;
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_at = 0;
    std::string m_recorded;
};

ReplyScript& Replies()
{
    static ReplyScript script;
    return script;
}

SidePaneListWidget* SidePane(DocumentBrowserView* browser)
{
    return browser->findChild<SidePaneListWidget*>(QStringLiteral("SidePane"));
}

// One step in a granted-keys window: bit 0 of the choice takes the folder
// keys instead of the document keys, the rest what is done there.
void RunGrantedKeys(harness::WindowHarness& client, unsigned choice)
{
    const bool folders = (choice & 1U) != 0;
    const char* command = folders ? "FolderKeys" : "DocumentKeys";
    enum : unsigned { Another, Refresh, Months, Days, Permissions, PreviousKey, OpenRight, OpenWrong };
    const unsigned action = choice >> 1U;
    if (action == Another) {
        client.trigger(command);
        return;
    }
    GrantedKeysView* window = folders ? static_cast<GrantedKeysView*>(OpenedOrLatest<FolderKeysView>(client, command))
                                      : OpenedOrLatest<DocumentKeysView>(client, command);
    auto* pane = window != nullptr ? window->findChild<KeysPaneTreeWidget*>() : nullptr;
    if (pane == nullptr)
        return;
    static constexpr const char* Toggles[] = {"Refresh", "ViewMonths", "ViewDays", "ViewPermissions"};
    if (action < PreviousKey) {
        client.trigger(Toggles[action - Refresh], window);
        return;
    }
    const int keys = pane->topLevelItemCount();
    if (keys == 0)
        return;
    QTreeWidgetItem* current = pane->currentItem();
    while (current != nullptr && current->parent() != nullptr)
        current = current->parent();
    // Up from the current key, round from the first to the last: without
    // one, the first.
    if (action == PreviousKey || current == nullptr) {
        const int row = current == nullptr ? 0 : (pane->indexOfTopLevelItem(current) + keys - 1) % keys;
        pane->setCurrentItem(pane->topLevelItem(row));
        if (action == PreviousKey)
            return;
    }
    client.prompter().onDialog = windowsteps::AnswerPasscode(action == OpenRight);
    client.trigger(folders ? "OpenFolder" : "OpenDocument", window);
}

QTreeWidget* GroupPane(UserGroupBrowserView* window)
{
    return window->findChild<QTreeWidget*>(QStringLiteral("SidePane"));
}

QListWidget* MemberPane(UserGroupBrowserView* window)
{
    return window->findChild<QListWidget*>(QStringLiteral("MainPane"));
}

// One step in a group window: the low two bits of the choice say what is
// done, the others which row or answer it takes.
void RunGroups(harness::WindowHarness& client, unsigned choice)
{
    enum : unsigned { Another, SelectGroup, NewGroup, DeleteGroup };
    const unsigned row = choice >> 2U;
    if ((choice & 3U) == Another) {
        client.trigger("UserGroupBrowser");
        return;
    }
    UserGroupBrowserView* window = OpenedOrLatest<UserGroupBrowserView>(client, "UserGroupBrowser");
    if (window == nullptr)
        return;
    switch (choice & 3U) {
    case SelectGroup:
        if (QTreeWidget* groups = GroupPane(window); groups->topLevelItemCount() > 0) {
            const auto count = static_cast<unsigned>(groups->topLevelItemCount());
            groups->setCurrentItem(groups->topLevelItem(static_cast<int>(row % count)));
        }
        return;
    case NewGroup:
        client.prompter().onDialog = FillIn({{"groupName", QStringLiteral("Group %1").arg(row)},
                                             {"groupDescription", QStringLiteral("Made by a step")}});
        client.trigger("NewUserGroup", window);
        return;
    default:
        client.prompter().buttons.push_back((row & 1U) != 0 ? QMessageBox::Ok : QMessageBox::Cancel);
        client.trigger("DeleteUserGroup", window);
        return;
    }
}

// A member added through the picker (bit 0 of the choice clear) or removed
// from the group the window lists.
void RunGroupMembers(harness::WindowHarness& client, unsigned choice)
{
    UserGroupBrowserView* window = OpenedOrLatest<UserGroupBrowserView>(client, "UserGroupBrowser");
    if (window == nullptr)
        return;
    const unsigned row = choice >> 1U;
    if ((choice & 1U) == 0) {
        client.prompter().onDialog = windowsteps::PickUsers(row);
        client.trigger("NewUser", window);
        return;
    }
    QListWidget* members = MemberPane(window);
    if (members->count() == 0)
        return;
    members->setCurrentRow(static_cast<int>(row % static_cast<unsigned>(members->count())));
    client.prompter().buttons.push_back(QMessageBox::Ok);
    client.trigger("DeleteUser", window);
}

void Run(harness::WindowHarness& client, Step step, unsigned choice)
{
    utils::ScriptedPrompter& prompter = client.prompter();
    switch (step) {
    case OpenHomeFolder:
        if (DocumentBrowserView* browser = Browser(client))
            browser->openHomeFolder();
        return;
    case OpenItem:
        if (DocumentBrowserView* browser = Latest<DocumentBrowserView>(client)) {
            MainPaneListWidget* pane = MainPane(browser);
            if (pane->count() > 0)
                emit pane->itemActivated(pane->item(static_cast<int>(choice % static_cast<unsigned>(pane->count()))));
        }
        return;
    case OpenDocument:
        if (DocumentBrowserView* browser = Latest<DocumentBrowserView>(client)) {
            if (QListWidgetItem* item = Pick(ItemsWith<bd::Document>(MainPane(browser), DocumentItemRole), choice))
                browser->openDocument(utils::GetItemRecord<bd::Document>(*item, DocumentItemRole));
        }
        return;
    case OpenShortcut:
        if (DocumentBrowserView* browser = Browser(client)) {
            SidePaneListWidget* pane = SidePane(browser);
            if (pane->count() > 0)
                emit pane->itemClicked(pane->item(static_cast<int>(choice % static_cast<unsigned>(pane->count()))));
        }
        return;
    case Save:
        if (DocumentEditorView* editor = Latest<DocumentEditorView>(client)) {
            if (auto* text = editor->findChild<DocumentEditor*>(); text != nullptr && !text->isReadOnly()) {
                QTextCursor cursor(text->document());
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(QStringLiteral(" more"));
            }
            client.trigger("Save", editor);
        }
        return;
    case ShowRevisions:
        if (DocumentEditorView* editor = Latest<DocumentEditorView>(client)) {
            if (!client.trigger("ViewRevisionHistory", editor))
                return;
            auto* list = editor->findChild<QListWidget*>(QStringLiteral("RevisionList"));
            if (list != nullptr && list->count() > 0)
                editor->revisionClicked(list->item(static_cast<int>(choice % static_cast<unsigned>(list->count()))));
        }
        return;
    case AddWebAddress:
        if (DocumentEditorView* editor = Latest<DocumentEditorView>(client)) {
            auto* dock = editor->findChild<UrlDockWidget*>();
            if (dock == nullptr)
                return;
            if (!dock->isVisible())
                client.trigger("ViewUrlAttachments", editor);
            prompter.onDialog = FillIn({{"Url", QStringLiteral("tessarin.invalid/page%1").arg(choice)},
                                        {"UrlDescription", QStringLiteral("Page")}});
            if (auto* add = dock->findChild<QToolButton*>(QStringLiteral("Add")); add != nullptr && add->isEnabled())
                add->click();
        }
        return;
    case Search:
        if (DocumentBrowserView* browser = Latest<DocumentBrowserView>(client)) {
            prompter.onDialog = [choice](QDialog& dialog) {
                if (auto* subfolders = dialog.findChild<QCheckBox*>(QStringLiteral("subfolders")))
                    subfolders->setChecked((choice & 1U) != 0);
                auto* buttons = dialog.findChild<QDialogButtonBox*>();
                if (buttons != nullptr && buttons->button(QDialogButtonBox::Apply) != nullptr)
                    buttons->button(QDialogButtonBox::Apply)->click();
                auto* results = dialog.findChild<QTableWidget*>(QStringLiteral("results"));
                if (results != nullptr && results->rowCount() > 0)
                    results->selectRow(static_cast<int>(choice / 2 % static_cast<unsigned>(results->rowCount())));
                return static_cast<int>(QDialog::Accepted);
            };
            client.trigger("FolderDocumentSearchItem", browser);
        }
        return;
    case Restore:
        prompter.onWizard = [choice](QWizard& wizard) {
            wizard.next();
            auto* documents = wizard.findChild<QTableWidget*>(QStringLiteral("documentsTableWidget"));
            if (documents != nullptr && documents->rowCount() > 0) {
                const int row = static_cast<int>(choice % static_cast<unsigned>(documents->rowCount()));
                documents->selectRow(row);
                if (QTableWidgetItem* cell = documents->item(row, 0))
                    emit documents->itemClicked(cell);
            }
            auto* revisions = wizard.findChild<QListWidget*>(QStringLiteral("revisionsListWidget"));
            if (revisions != nullptr && revisions->count() > 0)
                emit revisions->itemDoubleClicked(revisions->item(0));
            GoTo(wizard, 3);
            return static_cast<int>((choice & 8U) != 0 ? QDialog::Accepted : QDialog::Rejected);
        };
        client.trigger("RestoreDocument");
        return;
    case Options:
        prompter.onDialog = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
        client.trigger("Options");
        return;
    case IncludeGroup: {
        const DocumentEditorView* editor = Latest<DocumentEditorView>(client);
        const int documentId =
            editor != nullptr ? editor->getDocument()->document_id() : testserver::DemoWelcomeDocumentId;
        CreateDocumentKeyWizard wizard(documentId, QStringLiteral("Welcome"), nullptr);
        wizard.show();
        QCoreApplication::processEvents();
        GoTo(wizard, 10);
        auto* groups = wizard.findChild<QListWidget*>(QStringLiteral("groups"));
        auto* include = wizard.findChild<QAbstractButton*>(QStringLiteral("include"));
        if (groups != nullptr && include != nullptr && groups->count() > 0) {
            groups->item(static_cast<int>(choice % static_cast<unsigned>(groups->count())))->setSelected(true);
            include->click();
        }
        wizard.reject();
        return;
    }
    case MoveFolder:
        if (DocumentBrowserView* browser = Latest<DocumentBrowserView>(client)) {
            const std::vector<QListWidgetItem*> folders = ItemsWith<bd::Folder>(MainPane(browser), FolderItemRole);
            QListWidgetItem* moved = Pick(folders, choice & 3U);
            QListWidgetItem* target = Pick(folders, choice >> 2);
            if (moved != nullptr && target != nullptr) {
                browser->moveFolder(utils::GetItemRecord<bd::Folder>(*moved, FolderItemRole),
                                    utils::GetItemRecord<bd::Folder>(*target, FolderItemRole).folder_id());
            }
        }
        return;
    case CloseEditor:
        if (DocumentEditorView* editor = Latest<DocumentEditorView>(client)) {
            prompter.buttons.push_back((choice & 1U) != 0 ? QMessageBox::Save : QMessageBox::Discard);
            editor->close();
        }
        return;
    case GrantedKeys:
        RunGrantedKeys(client, choice);
        return;
    case Groups:
        RunGroups(client, choice);
        return;
    case GroupMembers:
        RunGroupMembers(client, choice);
        return;
    case StepCount:
        return;
    }
}

harness::WindowHarness& Client()
{
    harness::WindowHarness& client = windowscript::Client();
    static const bool answering = [&client] {
        client.server().setOverride(
            [](const testserver::Request& request, const std::function<testserver::Outcome()>& real) {
                return Replies().answer(request, real);
            });
        return true;
    }();
    (void)answering;
    return client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    harness::WindowHarness& client = Client();
    windowscript::StartRun(client);

    const bool twoBytesAStep = (data[0] & 0x08U) != 0;
    const std::size_t width = twoBytesAStep ? 2 : 1;
    const std::size_t steps = std::min<std::size_t>(1 + data[0] % 8, (size - 1) / width);
    const std::size_t scriptLength = 1 + steps * width;
    Replies().play(data + scriptLength, size - scriptLength);
    for (std::size_t i = 0; i < steps; ++i) {
        const std::uint8_t* at = data + 1 + i * width;
        const auto family = static_cast<Family>(twoBytesAStep ? at[0] % FamilyCount : DocumentWindows);
        const std::uint8_t byte = at[width - 1];
        const unsigned choice = byte >> 4U;
        client.prompter().onDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
        client.prompter().onWizard = [](QWizard&) { return static_cast<int>(QDialog::Rejected); };
        client.prompter().buttons.clear();
        const auto started = std::chrono::steady_clock::now();
        switch (family) {
        case MessageBrowser:
            windowsteps::RunMessageBrowser(client, byte & 0x0FU, choice);
            break;
        case Keyrings:
            windowsteps::RunKeyrings(client, byte & 0x0FU, choice);
            break;
        case MessageWindows:
            windowsteps::RunMessageWindows(client, byte & 0x0FU, choice);
            break;
        default:
            Run(client, static_cast<Step>((byte & 0x0FU) % StepCount), choice);
            break;
        }
        windowscript::Settle();
        Require(std::chrono::steady_clock::now() - started < StepBound, "a step took longer than its bound");
        windowscript::RequireReadyForTheNextStep(client);
    }
    Replies().stop();
    windowscript::CloseWindows();

    if (const char* directory = std::getenv("TESSARIN_WINDOWREPLIES_RECORD")) {
        static int written = 0;
        const std::string path = std::string(directory) + "/recorded-" + std::to_string(++written);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(scriptLength));
        const std::string replies = Replies().recorded();
        out.write(replies.data(), static_cast<std::streamsize>(replies.size()));
    }
    return 0;
}
