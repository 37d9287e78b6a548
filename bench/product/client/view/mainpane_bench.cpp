// A folder of n documents opened in the document browser, the way a click
// on the folder goes: the window asks for the folder's sub-folders and
// documents, each reply comes back as bytes and is judged, written to the
// audit line and listed, and the window is painted. Beside it the floor any
// program showing the same listing pays: the same reply bytes parsed once,
// a shown QListWidget of the window's size filled with each document's name,
// one shared icon, its tool tip and its record, and painted. Ours and the
// floor take turns at going first; the counters give the medians of the
// pairs and their ratio, and the sizes double so the growth shows. Before
// the pairs, the heap each listing holds once made is taken as ours_MB and
// floor_MB.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <string>

#include <QIcon>
#include <QListWidget>
#include <QPixmap>

#include "documentbrowserview.h"
#include "folder3.pb.h"
#include "itemtype.h"
#include "mainpanelistwidget.h"
#include "opcode.h"
#include "pairedtiming.h"
#include "privatesettings.h"
#include "selectdocumentreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectlogevents.h"

namespace {

namespace bd = brel::data;

const QSize WindowSize(800, 600);
constexpr int FolderId = 100;

std::string DocumentsReply(int count)
{
    bd::SelectDocumentReply reply;
    for (int i = 0; i < count; ++i) {
        bd::Document& document = *reply.add_document();
        document.set_document_id(1000 + i);
        document.set_document_folder_id(FolderId);
        document.set_document_user_id(1);
        document.set_document_name("Document " + std::to_string(i));
        document.set_document_description("Description of document " + std::to_string(i));
        document.set_document_creation_date("2026-01-13 12:00:00");
        document.set_document_modification_date("2026-01-14 08:30:00");
    }
    return reply.SerializeAsString();
}

// The browser window answered as the server and the service router answer
// it: every request it sends comes back at once with its reply, after the
// router has written that reply's audit line.
class AnsweredBrowser {
public:
    explicit AnsweredBrowser(const std::string& documents) : m_documents(documents)
    {
        m_window.resize(WindowSize);
        m_window.show();
        QObject::connect(&m_window, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                             answer(major, minor, request);
                         });
        m_pane = m_window.findChild<MainPaneListWidget*>();
    }

    // The click on the folder: true when every document is listed and the
    // window painted.
    bool openFolder()
    {
        bd::Folder folder;
        folder.set_folder_id(FolderId);
        folder.set_folder_name("Minutes");
        m_window.openFolder(folder);
        return !m_window.grab().isNull();
    }

    int listed() const { return m_pane == nullptr ? -1 : m_pane->count(); }

private:
    void answer(common::Opcode major, common::Opcode minor, const std::string& request)
    {
        if (major == common::SelectDocument) {
            SelectDocumentLogEvent(major, minor, request, 0, 0, m_documents, nullptr)();
            m_window.receiveReply(major, minor, request, 0, 0, m_documents);
        } else if (major == common::SelectFolder) {
            SelectFolderLogEvent(major, minor, request, 0, 0, m_noFolders, nullptr)();
            m_window.receiveReply(major, minor, request, 0, 0, m_noFolders);
        }
    }

    const std::string& m_documents;
    const std::string m_noFolders = bd::SelectFolderReply().SerializeAsString();
    DocumentBrowserView m_window;
    MainPaneListWidget* m_pane = nullptr;
};

// The heap in use now, in megabytes. The resident set would not do: after
// the first size, a listing reuses what the one before it freed, and
// whichever side goes second seems to take all the new memory.
double HeapInUseMegabytes()
{
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// The floor's listing: the reply parsed once, one shared icon, painted.
bool FloorListing(QListWidget& list, const std::string& reply)
{
    list.clear();
    bd::SelectDocumentReply documents;
    bool whole = documents.ParseFromString(reply);
    static const QIcon icon(QStringLiteral(":icons/32x32/document_empty.png"));
    for (const bd::Document& document : documents.document()) {
        auto* item = new QListWidgetItem(QString::fromStdString(document.document_name()), nullptr, DocumentItem);
        item->setIcon(icon);
        item->setToolTip(QString::fromStdString(document.document_description()));
        utils::SetItemRecord(*item, DocumentItemRole, document);
        list.addItem(item);
    }
    return whole && !list.grab().isNull();
}

void BM_OpenFolderOfDocuments(benchmark::State& state)
{
    const benchsupport::PrivateSettings settings("MainPaneBench");
    using benchsupport::Clock;
    using benchsupport::Timed;
    const int count = static_cast<int>(state.range(0));
    const std::string reply = DocumentsReply(count);
    AnsweredBrowser browser(reply);
    QListWidget list;
    list.resize(WindowSize);
    list.show();
    const double empty = HeapInUseMegabytes();
    browser.openFolder();
    const double withOurs = HeapInUseMegabytes();
    FloorListing(list, reply);
    const double oursMegabytes = withOurs - empty;
    const double floorMegabytes = HeapInUseMegabytes() - withOurs;
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a listing missed documents",
        [&] {
            const auto started = Clock::now();
            const bool painted = browser.openFolder();
            return Timed{Clock::now() - started, painted && browser.listed() == count};
        },
        [&] {
            const auto started = Clock::now();
            const bool whole = FloorListing(list, reply);
            return Timed{Clock::now() - started, whole && list.count() == count};
        });
    state.counters["ours_MB"] = oursMegabytes;
    state.counters["floor_MB"] = floorMegabytes;
}
BENCHMARK(BM_OpenFolderOfDocuments)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(benchsupport::Pairs(9))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
