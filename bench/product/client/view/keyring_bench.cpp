// A document keyring opened with n keys, as its manager opens it (a row per
// key, the columns fitted once, the window shown) and painted, and View
// Days toggled on it and painted, each beside the floor any tree pays for
// the same rows: a bare QTreeWidget of the size of the keyring's pane,
// given copies of the keyring's own items (texts, icons, both records, tags
// and check states), copied within the timing, its columns fitted once
// after the fill and once after the toggle, shown and painted. Ours
// includes making the window itself.
// The reported time is ours; the counters give both medians and their ratio.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <QAction>
#include <QSize>
#include <QTreeWidget>

#include "documentkeyringpanetreewidget.h"
#include "documentkeyringview.h"
#include "pairedtiming.h"
#include "privatesettings.h"
#include "recordmetatypes.h"

namespace {

namespace bd = brel::data;

using benchsupport::Clock;
using benchsupport::Timed;

std::vector<bd::DocumentKey> Keys(int count)
{
    std::vector<bd::DocumentKey> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        bd::DocumentKey key;
        key.mutable_document_key_document()->set_document_id(1002);
        key.mutable_document_key_document()->set_document_name("Plan");
        key.mutable_document_key_user()->set_user_id(2 + i);
        key.mutable_document_key_user()->set_user_first_name("Milo");
        key.mutable_document_key_user()->set_user_last_name("Factor " + std::to_string(i));
        bd::SecurityDescriptor& descriptor = *key.mutable_document_key_security_descriptor();
        descriptor.set_active(0xfffff);
        descriptor.set_permissions(0x41);
        descriptor.set_session_duration(5400);
        keys.push_back(key);
    }
    return keys;
}

// The keyring as its manager opens it.
DocumentKeyringView* Open(const std::vector<bd::DocumentKey>& keys)
{
    auto* window = new DocumentKeyringView(1002, QStringLiteral("Plan"), nullptr);
    for (const bd::DocumentKey& key : keys)
        emit window->addDocumentKey(key);
    emit window->resizeColumnsToContents();
    return window;
}

// Copies of a keyring's rows, made as a bare tree makes its items.
QList<QTreeWidgetItem*> Copies(const QTreeWidget& pane)
{
    QList<QTreeWidgetItem*> rows;
    rows.reserve(pane.topLevelItemCount());
    for (int i = 0; i < pane.topLevelItemCount(); ++i)
        rows.append(pane.topLevelItem(i)->clone());
    return rows;
}

QTreeWidget* BareTree(int columns, QSize size)
{
    auto* tree = new QTreeWidget();
    tree->setColumnCount(columns);
    tree->setAlternatingRowColors(true);
    tree->resize(size);
    return tree;
}

// The size of the pane of a keyring as it opens.
QSize ShownPaneSize(DocumentKeyringView& window)
{
    window.show();
    const QSize size = window.findChild<DocumentKeyringPaneTreeWidget*>()->size();
    // A keyring opens clear of the others on screen.
    window.hide();
    return size;
}

void FitColumns(QTreeWidget& tree)
{
    for (int column = 0; column < tree.columnCount(); ++column)
        tree.resizeColumnToContents(column);
}

void BM_OpenDocumentKeyring(benchmark::State& state)
{
    const benchsupport::PrivateSettings settings("KeyringBench");
    const std::vector<bd::DocumentKey> keys = Keys(static_cast<int>(state.range(0)));
    const int count = static_cast<int>(keys.size());
    DocumentKeyringView* source = Open(keys);
    const auto& rows = *source->findChild<DocumentKeyringPaneTreeWidget*>();
    const QSize paneSize = ShownPaneSize(*source);
    benchsupport::RunPaired<std::milli>(
        state, "ms", "the keyring did not take every key",
        [&] {
            const auto started = Clock::now();
            DocumentKeyringView* window = Open(keys);
            window->show();
            auto* pane = window->findChild<DocumentKeyringPaneTreeWidget*>();
            pane->viewport()->repaint();
            const auto elapsed = Clock::now() - started;
            const bool whole = pane->topLevelItemCount() == count && pane->size() == paneSize;
            delete window;
            return Timed{elapsed, whole};
        },
        [&] {
            QTreeWidget* tree = BareTree(7, paneSize);
            const auto started = Clock::now();
            tree->addTopLevelItems(Copies(rows));
            FitColumns(*tree);
            tree->show();
            tree->viewport()->repaint();
            const Timed timed{Clock::now() - started, tree->topLevelItemCount() == count};
            delete tree;
            return timed;
        });
    delete source;
}
BENCHMARK(BM_OpenDocumentKeyring)
    ->Arg(benchsupport::Size(1000))
    ->Arg(benchsupport::Size(10000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ViewDaysOfDocumentKeyring(benchmark::State& state)
{
    const benchsupport::PrivateSettings settings("KeyringBench");
    const std::vector<bd::DocumentKey> keys = Keys(static_cast<int>(state.range(0)));
    DocumentKeyringView* source = Open(keys);
    const auto& built = *source->findChild<DocumentKeyringPaneTreeWidget*>();
    const QSize paneSize = ShownPaneSize(*source);
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a Days group stayed closed",
        [&] {
            DocumentKeyringView* window = Open(keys);
            window->show();
            auto* pane = window->findChild<DocumentKeyringPaneTreeWidget*>();
            pane->viewport()->repaint();
            const auto started = Clock::now();
            window->findChild<QAction*>(QStringLiteral("ViewDays"))->setChecked(true);
            pane->viewport()->repaint();
            const auto elapsed = Clock::now() - started;
            const bool whole = pane->topLevelItem(pane->topLevelItemCount() - 1)->child(1)->isExpanded();
            delete window;
            return Timed{elapsed, whole};
        },
        [&] {
            const QList<QTreeWidgetItem*> rows = Copies(built);
            QTreeWidget* tree = BareTree(7, paneSize);
            tree->show();
            tree->addTopLevelItems(rows);
            FitColumns(*tree);
            tree->viewport()->repaint();
            const auto started = Clock::now();
            for (QTreeWidgetItem* row : rows) {
                row->setExpanded(true);
                row->child(1)->setExpanded(true);
            }
            FitColumns(*tree);
            tree->viewport()->repaint();
            const Timed timed{Clock::now() - started, rows.back()->child(1)->isExpanded()};
            delete tree;
            return timed;
        });
    delete source;
}
BENCHMARK(BM_ViewDaysOfDocumentKeyring)
    ->Arg(benchsupport::Size(1000))
    ->Arg(benchsupport::Size(10000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
