// The folder document search filling its shown result table with n
// documents after the user sorted it by a column, against the loopback test
// server, beside the floor any lister pays: the same request's round trip,
// its reply parsed, the same cells filled into a shown QTableWidget of the
// same size with sorting paused while filling, sorted by the same column
// and painted. Ours is painted the same way. The two take turns at going
// first; the counters give the medians of the pairs and their ratio, and
// n/2 against n shows the growth.

#include <benchmark/benchmark.h>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include <QTableWidget>

#include "accountservice.h"
#include "clientlogon.h"
#include "contentservice.h"
#include "democontent.h"
#include "demostore.h"
#include "folder3.pb.h"
#include "folderdocumentsearchdialog.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "pairedtiming.h"
#include "registry.h"
#include "searchresults.h"
#include "selectdocumentreply3.pb.h"
#include "testserver.h"

namespace {

namespace bd = brel::data;

constexpr std::int32_t FirstDocumentId = 100000;

// A store whose home folder holds n documents more, with names and dates
// that do not come in any one order.
testserver::DemoStore StoreWithDocuments(int documents)
{
    testserver::DemoStore store = testserver::DemoStore::WithDemoData();
    const bd::Document& model = store.documents.at(testserver::DemoWelcomeDocumentId);
    for (int i = 0; i < documents; ++i) {
        const std::int32_t id = FirstDocumentId + i;
        bd::Document document = model;
        document.set_document_id(id);
        const int scrambled = (i * 7919) % documents;
        document.set_document_name("Document " + std::to_string(scrambled));
        const int day = 1 + scrambled % 28;
        const int month = 1 + (i % 12);
        char created[32];
        std::snprintf(created, sizeof created, "2025-%02d-%02d %02d:%02d:00", month, day, i % 24, i % 60);
        document.set_document_creation_date(created);
        document.set_document_modification_date(created);
        store.documents[id] = document;
    }
    return store;
}

// The floor: the round trip, the parse and the same cells, sorting paused
// while filling, then sorted as the user asked and painted.
int Floor(const std::string& request, QTableWidget& table)
{
    MessageDispatcher dispatcher(common::SelectDocument, common::DefaultOpcode, request);
    bd::SelectDocumentReply reply;
    if (!dispatcher.dispatch() || !reply.ParseFromString(dispatcher.getReply()))
        return -1;
    table.setSortingEnabled(false);
    table.setRowCount(0);
    table.setRowCount(reply.document_size());
    for (int i = 0; i < reply.document_size(); ++i) {
        const bd::Document& document = reply.document(i);
        auto* name = new QTableWidgetItem(QString::fromStdString(document.document_name()));
        name->setData(Qt::UserRole + 3, QVariant::fromValue(document));
        table.setItem(i, 0, name);
        table.setItem(i, 1, new QTableWidgetItem(search::LocalText(document.document_creation_date())));
        table.setItem(i, 2, new QTableWidgetItem(search::LocalText(document.document_modification_date())));
    }
    table.setSortingEnabled(true);
    return table.grab().isNull() ? -1 : table.rowCount();
}

void BM_SearchFillSortedByName(benchmark::State& state)
{
    const int documents = static_cast<int>(state.range(0));
    testserver::TestServer server;
    testserver::DemoStore store = StoreWithDocuments(documents);
    testserver::AccountService accounts(server, store, testserver::DefaultKeyDirectory());
    testserver::ContentService content(server, store);
    bd::User user;
    if (!accounts.ready() || !testserver::ConnectClient(server.start()) ||
        !testserver::LogOnAsClient(testserver::DemoUserName, testserver::DemoPassword, user)) {
        state.SkipWithError("no test server");
        return;
    }
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
    const bd::Folder home = store.folders.at(testserver::DemoHomeFolderId);
    // The home folder also holds the demo's Welcome.
    const int expected = documents + 1;

    using benchsupport::Clock;
    using benchsupport::Timed;
    FolderDocumentSearchDialog sizing(home, nullptr);
    sizing.show();
    const QSize tableSize = sizing.findChild<QTableWidget*>(QStringLiteral("results"))->size();
    const std::string request = sizing.getSelectDocumentRequest().SerializeAsString();
    sizing.hide();
    benchsupport::RunPaired<std::milli>(
        state, "ms", "the documents did not arrive whole",
        [&] {
            FolderDocumentSearchDialog dialog(home, nullptr);
            dialog.show();
            auto* results = dialog.findChild<QTableWidget*>(QStringLiteral("results"));
            results->sortByColumn(0, Qt::DescendingOrder);
            const auto started = Clock::now();
            dialog.search();
            const bool painted = !results->grab().isNull();
            return Timed{Clock::now() - started, painted && results->rowCount() == expected};
        },
        [&] {
            QTableWidget table(0, 3);
            table.resize(tableSize);
            table.show();
            table.sortByColumn(0, Qt::DescendingOrder);
            const auto started = Clock::now();
            const bool whole = Floor(request, table) == expected;
            return Timed{Clock::now() - started, whole};
        });
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    testserver::ForgetClientSession();
    server.stop();
}
BENCHMARK(BM_SearchFillSortedByName)->Arg(5000)->Arg(10000)->Iterations(benchsupport::Pairs(7))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
