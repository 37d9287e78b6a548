// The browser's main pane filled with n document items and with n document
// key items, beside the floor any list pays: a bare QListWidget filled with
// the same items (text, icon and record). Each iteration runs one of each,
// in alternating order, each into a fresh list; the reported time is ours,
// the counters give our mean, the floor's mean and the ratio. The growth from
// n to 10n shows in the ratio of the two sizes' times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QListWidget>

#include "itemtype.h"
#include "mainpanelistwidget.h"
#include "pairedtiming.h"
#include "widgetmain.h"
#include "recordmetatypes.h"

namespace {

namespace bd = brel::data;

std::vector<bd::Document> Documents(int count)
{
    std::vector<bd::Document> documents;
    documents.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        bd::Document document;
        document.set_document_id(1000 + i);
        document.set_document_folder_id(100);
        document.set_document_name("Document " + std::to_string(i));
        document.set_document_description("Description of document " + std::to_string(i));
        document.set_document_creation_date("2026-01-13 12:00:00");
        documents.push_back(document);
    }
    return documents;
}

std::vector<bd::DocumentKey> DocumentKeys(int count)
{
    std::vector<bd::DocumentKey> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (const bd::Document& document : Documents(count)) {
        bd::DocumentKey key;
        *key.mutable_document_key_document() = document;
        key.set_document_key_properties(1);
        bd::SecurityDescriptor& descriptor = *key.mutable_document_key_security_descriptor();
        descriptor.set_active(0xfffff);
        descriptor.set_active_from("00:00:00");
        descriptor.set_active_to("00:00:00");
        descriptor.set_expiration_date("9999-12-31 00:00:00");
        descriptor.set_permissions(0x1);
        keys.push_back(key);
    }
    return keys;
}

template <class Record>
void BareFill(QListWidget& list, const std::vector<Record>& records, const QString& icon, int type, int role,
              const std::function<std::string(const Record&)>& name)
{
    for (const Record& record : records) {
        auto* item = new QListWidgetItem(QString::fromStdString(name(record)), nullptr, type);
        item->setIcon(QIcon(icon));
        utils::SetItemRecord(*item, role, record);
        list.addItem(item);
    }
}

template <class Record>
void Measure(benchmark::State& state, const std::vector<Record>& records,
             const std::function<void(MainPaneListWidget&, const Record&)>& add,
             const std::function<void(QListWidget&)>& floorFill)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    const int count = static_cast<int>(records.size());
    benchsupport::RunPaired<std::milli>(
        state, "ms", "the pane did not take every record",
        [&] {
            MainPaneListWidget pane;
            const auto started = Clock::now();
            for (const Record& record : records)
                add(pane, record);
            return Timed{Clock::now() - started, pane.count() == count};
        },
        [&] {
            QListWidget list;
            const auto started = Clock::now();
            floorFill(list);
            return Timed{Clock::now() - started, list.count() == count};
        });
}

void BM_AddDocumentItems(benchmark::State& state)
{
    const std::vector<bd::Document> documents = Documents(static_cast<int>(state.range(0)));
    Measure<bd::Document>(
        state, documents, [](MainPaneListWidget& pane, const bd::Document& d) { pane.addDocumentItem(d); },
        [&documents](QListWidget& list) {
            BareFill<bd::Document>(list, documents, QStringLiteral(":icons/32x32/document_empty.png"), DocumentItem,
                                   DocumentItemRole, [](const bd::Document& d) { return d.document_name(); });
        });
}
BENCHMARK(BM_AddDocumentItems)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AddDocumentKeyItems(benchmark::State& state)
{
    const std::vector<bd::DocumentKey> keys = DocumentKeys(static_cast<int>(state.range(0)));
    Measure<bd::DocumentKey>(
        state, keys, [](MainPaneListWidget& pane, const bd::DocumentKey& k) { pane.addDocumentKeyItem(k); },
        [&keys](QListWidget& list) {
            BareFill<bd::DocumentKey>(list, keys, QStringLiteral(":icons/32x32/document_empty_lock.png"),
                                      DocumentKeyItem, DocumentKeyItemRole,
                                      [](const bd::DocumentKey& k) { return k.document_key_document().document_name(); });
        });
}
BENCHMARK(BM_AddDocumentKeyItems)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunWidgetBenchmarks(argc, argv);
}
