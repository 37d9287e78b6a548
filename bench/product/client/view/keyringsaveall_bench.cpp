// Save All of a document keyring holding n keys, a few of them ticked, the
// whole client against the loopback test server: the keyring opened from
// the document browser as its owner opens it, Save All triggered as from
// its menu. The counters give the updates the server received beside the
// rows changed, and the other requests that came with them.

#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QTreeWidgetItem>

#include "democontent.h"
#include "documentbrowserview.h"
#include "documentkeyringpanetreewidget.h"
#include "documentkeyringview.h"
#include "opcode.h"
#include "pairedtiming.h"
#include "privatesettings.h"
#include "requesttally.h"
#include "windowharness.h"

namespace {

namespace bd = brel::data;

// The demo user's Plan document with n more keys, one a user id from 1000
// up, its keyring open.
class Session {
public:
    explicit Session(int count)
    {
        {
            const std::lock_guard<std::mutex> lock(m_client.server().storeMutex());
            testserver::DemoStore& store = m_client.store();
            const bd::DocumentKey model = FirstPlanKey(store);
            for (int i = 0; i < count; ++i) {
                bd::DocumentKey key = model;
                key.mutable_document_key_user()->set_user_id(1000 + i);
                key.mutable_document_key_user()->set_user_first_name("Milo");
                key.mutable_document_key_user()->set_user_last_name("Factor " + std::to_string(i));
                store.documentKeys.push_back(key);
            }
            m_document = store.documents.at(testserver::DemoPlanDocumentId);
        }
        if (!m_client.ready() || !m_client.logOn() || !m_client.trigger("DocumentBrowser"))
            return;
        m_client.windows<DocumentBrowserView>().front()->openDocumentKeyring(m_document);
        const std::vector<DocumentKeyringView*> keyrings = m_client.windows<DocumentKeyringView>();
        if (keyrings.size() != 1)
            return;
        m_keyring = keyrings.front();
        QApplication::processEvents();
        m_ready = pane().keyRows().size() >= count;
    }

    bool ready() const { return m_ready; }
    harness::WindowHarness& client() { return m_client; }
    DocumentKeyringView& keyring() const { return *m_keyring; }
    DocumentKeyringPaneTreeWidget& pane() const { return *m_keyring->findChild<DocumentKeyringPaneTreeWidget*>(); }

private:
    static bd::DocumentKey FirstPlanKey(const testserver::DemoStore& store)
    {
        for (const bd::DocumentKey& key : store.documentKeys) {
            if (key.document_key_document().document_id() == testserver::DemoPlanDocumentId)
                return key;
        }
        return {};
    }

    benchsupport::PrivateSettings m_settings{"KeyringSaveAllBench"};
    harness::WindowHarness m_client;
    bd::Document m_document;
    DocumentKeyringView* m_keyring = nullptr;
    bool m_ready = false;
};

void BM_SaveAllOfDocumentKeyring(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int changed = static_cast<int>(state.range(1));
    Session session(count);
    if (!session.ready()) {
        state.SkipWithError("the keyring did not open with every key");
        return;
    }
    benchsupport::RequestTally tally(common::UpdateDocumentKey);
    for (auto _ : state) {
        // Rows spread over the keyring, each changed in its Print box, as a
        // click on it would.
        const QList<QTreeWidgetItem*> rows = session.pane().keyRows();
        const auto step = rows.size() / changed;
        for (int i = 0; i < changed; ++i) {
            QTreeWidgetItem* print = rows[i * step]->child(0)->child(6);
            print->setCheckState(0, print->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        session.client().server().forgetRequests();
        const auto started = benchsupport::Clock::now();
        session.client().trigger("SaveAll", &session.keyring());
        const auto elapsed = benchsupport::Clock::now() - started;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        tally.add(session.client().server().requests());
        if (session.keyring().isModified()) {
            state.SkipWithError("a changed row was left unsaved");
            break;
        }
    }
    tally.report(state, changed);
}
BENCHMARK(BM_SaveAllOfDocumentKeyring)
    ->Args({benchsupport::Size(1000), 10})
    ->Iterations(benchsupport::Pairs(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
