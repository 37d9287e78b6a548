// Replies handed straight to the reply handlers of the open windows and the
// view managers, as the service router hands them on, for what a script of
// user steps reaches only at great cost: a reply to a request of another
// window or none, a minor operation the windows tell apart (a move, a
// rename, a revision shown, the editor manager's opening roads), a request
// body of any shape next to the reply. A document browser on the home folder,
// the Welcome document's editor, a message browser listing every message,
// and the keyrings of the Plan document and the Projects folder are open;
// the test server answers what the handlers ask for in turn. Nothing may
// crash, and the windows must be ready for the next step afterwards.
//
// Input: one byte, the major operation (its number, modulo 76); one byte, the
// minor operation (from the list below); the major and minor error code
// (signed bytes); a two-byte little-endian length and the request body; the
// rest is the reply body.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <QDialog>
#include <QTreeWidget>

#include "applicationcomponent.h"
#include "democontent.h"
#include "document3.pb.h"
#include "documentbrowserview.h"
#include "documenteditorview.h"
#include "documentkeyringview.h"
#include "folderkeyringview.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messagebrowserview.h"
#include "servicerouter.h"
#include "windowharness.h"
#include "windowscript.h"

namespace {

using windowscript::Require;

// Lists every message again, as a click on the root of the folder tree does.
void ListAllMessages(MessageBrowserView* browser)
{
    auto* folders = browser->findChild<MessageBrowserSidePaneTreeWidget*>();
    if (QTreeWidgetItem* root = folders->rootItem()) {
        folders->setCurrentItem(root);
        emit static_cast<QTreeWidget*>(folders)->itemClicked(root, 0);
    }
}

// A record of the demo store as the test server holds it now.
template <class Record>
Record Stored(harness::WindowHarness& client, std::map<std::int32_t, Record> testserver::DemoStore::*records,
              std::int32_t id)
{
    const std::lock_guard<std::mutex> lock(client.server().storeMutex());
    return (client.store().*records).at(id);
}

// The browser on the home folder, the Welcome document's editor, the
// message browser and the two keyrings, opened afresh for every input so that
// a finding replays alone: nothing a reply left in a window reaches the next.
void OpenWindows(harness::WindowHarness& client)
{
    client.trigger("DocumentBrowser");
    const std::vector<DocumentBrowserView*> opened = client.windows<DocumentBrowserView>();
    Require(!opened.empty(), "no document browser opened");
    DocumentBrowserView* browser = opened.front();
    browser->openHomeFolder();
    const auto documents = &testserver::DemoStore::documents;
    browser->openDocument(Stored(client, documents, testserver::DemoWelcomeDocumentId));
    browser->openDocumentKeyring(Stored(client, documents, testserver::DemoPlanDocumentId));
    browser->openFolderKeyring(Stored(client, &testserver::DemoStore::folders, testserver::DemoProjectsFolderId));
    client.trigger("MessageBrowser");
    const std::vector<MessageBrowserView*> messages = client.windows<MessageBrowserView>();
    Require(!messages.empty(), "no message browser opened");
    ListAllMessages(messages.front());
    windowscript::Settle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    harness::WindowHarness& client = windowscript::Client();
    windowscript::StartRun(client);
    OpenWindows(client);
    client.prompter().onDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };

    const auto major = static_cast<common::Opcode>(data[0] % 76);
    const common::Opcode minor = windowscript::MinorOpcodes[data[1] % windowscript::MinorOpcodes.size()];
    const auto majorErcode = static_cast<common::Ercode>(static_cast<std::int8_t>(data[2]));
    const auto minorErcode = static_cast<common::Ercode>(static_cast<std::int8_t>(data[3]));
    const std::size_t requestLength = std::min<std::size_t>(data[4] | data[5] << 8, size - 6);
    const std::string request(reinterpret_cast<const char*>(data + 6), requestLength);
    const std::string reply(reinterpret_cast<const char*>(data + 6 + requestLength), size - 6 - requestLength);

    client.application().getServiceRouter()->receiveReply(major, minor, request, majorErcode, minorErcode, reply);
    windowscript::Settle();
    windowscript::RequireReadyForTheNextStep(client);
    // The next input starts where this one started, so that a finding
    // replays alone.
    windowscript::CloseWindows();
    Require(windowscript::OpenWindowCount() == 1, "a window outlived the input that opened it");
    return 0;
}
