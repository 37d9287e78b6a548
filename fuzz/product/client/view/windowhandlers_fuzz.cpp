// Replies handed straight to the reply handlers of the open windows and the
// view managers, as the service router hands them on, for what a script of
// user steps reaches only at great cost: a reply to a request of another
// window or none, a minor operation the windows tell apart (a move, a
// rename, a revision shown, the editor manager's opening roads), a request
// body of any shape next to the reply. A document browser on the home folder
// and the Welcome document's editor are open; the test server answers what
// the handlers ask for in turn. Nothing may crash, and the windows must be
// ready for the next step afterwards.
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
#include <mutex>
#include <string>
#include <vector>

#include <QDialog>

#include "applicationcomponent.h"
#include "democontent.h"
#include "document3.pb.h"
#include "documentbrowserview.h"
#include "documenteditorview.h"
#include "servicerouter.h"
#include "windowharness.h"
#include "windowscript.h"

namespace {

using windowscript::Require;

// The browser on the home folder and the Welcome document's editor. They
// stay open from run to run, as opening them costs more round trips than a
// run: each run lists the home folder again and finds the editor as the
// session left it. Anything else a reply opened goes.
void OpenWindows(harness::WindowHarness& client)
{
    const std::vector<DocumentBrowserView*> browsers = client.windows<DocumentBrowserView>();
    const std::vector<DocumentEditorView*> editors = client.windows<DocumentEditorView>();
    const bool reused = browsers.size() == 1 && editors.size() == 1 &&
                        editors.front()->getDocument()->document_id() == testserver::DemoWelcomeDocumentId;
    if (reused && windowscript::OpenWindowCount() == 3) {
        browsers.front()->openHomeFolder();
        windowscript::Settle();
        return;
    }
    windowscript::CloseWindows();
    client.trigger("DocumentBrowser");
    const std::vector<DocumentBrowserView*> opened = client.windows<DocumentBrowserView>();
    Require(!opened.empty(), "no document browser opened");
    opened.front()->openHomeFolder();
    brel::data::Document welcome;
    {
        const std::lock_guard<std::mutex> lock(client.server().storeMutex());
        welcome = client.store().documents.at(testserver::DemoWelcomeDocumentId);
    }
    opened.front()->openDocument(welcome);
    windowscript::Settle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    harness::WindowHarness& client = windowscript::Client();
    windowscript::StartRun(client, windowscript::Windows::Kept);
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
    return 0;
}
