// The granted-document-keys pane filled with n keys, and each View toggle on
// it, beside the floor any tree pays for the same rows: a bare QTreeWidget
// given the same items (the key row's texts, icon, record and tags, the three
// groups with their 27 check rows, labels, tags and check states), its
// columns fitted once after the fill and once after each toggle. Each
// iteration runs one of each, in alternating order, each into a fresh tree;
// the reported time is ours, the counters give our mean, the floor's mean and
// the ratio. The growth from n to 10n shows in the ratio of the two sizes'
// times.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <QIcon>
#include <QTreeWidget>

#include "documentkeyspanetreewidget.h"
#include "linguist.h"
#include "pairedtiming.h"
#include "recordmetatypes.h"

namespace {

namespace bd = brel::data;

using benchsupport::Clock;
using benchsupport::Timed;

// The bare tree gets eight columns, and both the fill and the Days toggle fit every one of them,
// so that fitting is part of the floor's timed work.
constexpr int Columns = 8;
// Column 3 holds each key's active check box, and it also holds the labels and boxes of the Days
// and Months groups.
constexpr int ActiveColumn = 3;
// The bare items use the pane's own tag role, so both trees carry their tags under the same role.
constexpr int TagRole = KeysPaneTreeWidget::RowTagRole;

// Each key has its own document id (1000 + i) and name, but owner last names repeat every 97 keys,
// so keys 0 and 97 are both "Factor 0". Active 0xfffff sets bits 0 to 19, so the active box, every
// month and every day come out checked. Permissions 0x41 sets bits 0 and 6, so only View and
// Search are checked.
std::vector<bd::DocumentKey> Keys(int count)
{
    std::vector<bd::DocumentKey> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        bd::DocumentKey key;
        key.mutable_document_key_document()->set_document_id(1000 + i);
        key.mutable_document_key_document()->set_document_name("Document " + std::to_string(i));
        key.mutable_document_key_owner()->set_user_first_name("Milo");
        key.mutable_document_key_owner()->set_user_last_name("Factor " + std::to_string(i % 97));
        bd::SecurityDescriptor& descriptor = *key.mutable_document_key_security_descriptor();
        descriptor.set_active(0xfffff);
        descriptor.set_permissions(0x41);
        keys.push_back(key);
    }
    return keys;
}

// The rows the pane shows, built straight from the bits.
void BareFill(QTreeWidget& tree, const std::vector<bd::DocumentKey>& keys)
{
    static const char* const permissions[] = {"View", "Update", "CopyFromClipboard", "CopyToClipboard",
                                              "ExportToTextFile", "ExportToPdfFile", "Print", "Search"};
    // Label i is read from bit permissionBits[i]. Update is bit 1, and Search is bit 6 even though
    // it comes last in the list.
    static const unsigned permissionBits[] = {0, 1, 7, 8, 9, 10, 11, 6};
    static const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const QIcon icon(QStringLiteral(":icons/32x32/key.png"));
    QList<QTreeWidgetItem*> rows;
    for (const bd::DocumentKey& key : keys) {
        const bd::SecurityDescriptor& descriptor = key.document_key_security_descriptor();
        const auto check = [](std::uint32_t word, unsigned bit) {
            return (word >> bit) & 1U ? Qt::Checked : Qt::Unchecked;
        };
        // This builds a labelled child with its label translated and its tag placed in the given
        // column. Days and Months rows use column 3, so their text sits beside the active box and
        // not in column 0.
        const auto child = [](int column, int tag, const char* label) {
            auto* item = new QTreeWidgetItem();
            item->setText(column, Linguist::tr(label));
            item->setData(column, TagRole, tag);
            return item;
        };
        auto* row = new QTreeWidgetItem();
        const bd::User& owner = key.document_key_owner();
        // The owner shows as "last, first", for example "Factor 5, Milo".
        row->setText(0, QString::fromStdString(owner.user_last_name() + ", " + owner.user_first_name()));
        row->setIcon(0, icon);
        row->setData(0, KeysPaneTreeWidget::StoredRecordRole, QVariant::fromValue(key));
        row->setData(0, TagRole, 0);
        row->setText(1, QString::fromStdString(key.document_key_document().document_name()));
        // The tag and check state go in column 3, so the active box is read from bit 0 of the
        // active word.
        row->setData(ActiveColumn, TagRole, 1);
        row->setCheckState(ActiveColumn, check(descriptor.active(), 0));
        QTreeWidgetItem* group = child(0, 2, "Permissions");
        for (int i = 0; i < 8; ++i) {
            // The first two permissions get tags 3 and 4, and the rest get 7 + i, which is 9
            // through 14. The Days group then takes tag 15.
            QTreeWidgetItem* item = child(0, i < 2 ? 3 + i : 7 + i, permissions[i]);
            item->setCheckState(0, check(descriptor.permissions(), permissionBits[i]));
            group->addChild(item);
        }
        row->addChild(group);
        // Days must be the second child, after Permissions, because BareShowDays and both Days
        // checks open and test child(1).
        group = child(ActiveColumn, 15, "Days");
        for (int i = 0; i < 7; ++i) {
            QTreeWidgetItem* item = child(ActiveColumn, 16 + i, days[i]);
            // Day i reads bit 14 + i, so Monday is 14 and Saturday is 19, while Sunday reads bit
            // 13.
            item->setCheckState(ActiveColumn, check(descriptor.active(), i == 6 ? 13U : 14U + unsigned(i)));
            group->addChild(item);
        }
        row->addChild(group);
        group = child(ActiveColumn, 23, "Months");
        for (int i = 0; i < 12; ++i) {
            QTreeWidgetItem* item = child(ActiveColumn, 24 + i, months[i]);
            // Month i reads bit 1 + i, so January is bit 1 and December is bit 12, just under the
            // Days bits.
            item->setCheckState(ActiveColumn, check(descriptor.active(), 1U + unsigned(i)));
            group->addChild(item);
        }
        row->addChild(group);
        rows.append(row);
    }
    // All the rows go in as one batch, and then each column is fitted once.
    tree.addTopLevelItems(rows);
    for (int column = 0; column < Columns; ++column)
        tree.resizeColumnToContents(column);
}

// The caller owns the returned tree and deletes it after taking the time.
QTreeWidget* BareTree()
{
    auto* tree = new QTreeWidget();
    tree->setColumnCount(Columns);
    tree->setAlternatingRowColors(true);
    return tree;
}

// The key rows and their Days groups opened, as View Days does.
void BareShowDays(QTreeWidget& tree)
{
    // Each key row is opened along with its Days group, and then every column is fitted again,
    // which matches what the pane's toggle is measured against.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree.topLevelItem(i);
        row->setExpanded(true);
        row->child(1)->setExpanded(true);
    }
    for (int column = 0; column < Columns; ++column)
        tree.resizeColumnToContents(column);
}

void BM_FillGrantedDocumentKeys(benchmark::State& state)
{
    const std::vector<bd::DocumentKey> keys = Keys(static_cast<int>(state.range(0)));
    const int count = static_cast<int>(keys.size());
    benchsupport::RunPaired<std::milli>(
        state, "ms", "the pane did not take every key",
        [&] {
            // The pane is built and shown before the clock starts, so only adding the keys and
            // fitting the columns is timed. Its destruction runs after the Timed value has been
            // made.
            DocumentKeysPaneTreeWidget pane(nullptr);
            pane.show();
            const auto started = Clock::now();
            for (const bd::DocumentKey& key : keys)
                pane.addDocumentKey(key);
            pane.resizeColumnsToContents();
            // The run counts as good only when the pane holds one top-level row per key.
            return Timed{Clock::now() - started, pane.topLevelItemCount() == count};
        },
        [&] {
            // The tree is made and shown before the clock starts, and it is deleted only after the
            // time and the row check are taken.
            QTreeWidget* tree = BareTree();
            tree->show();
            const auto started = Clock::now();
            BareFill(*tree, keys);
            const Timed timed{Clock::now() - started, tree->topLevelItemCount() == count};
            delete tree;
            return timed;
        });
}
BENCHMARK(BM_FillGrantedDocumentKeys)
    ->Arg(benchsupport::Size(1000))
    ->Arg(benchsupport::Size(10000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// In both branches the fill is left out of the timing, and only the opening of the Days groups is
// timed.
void BM_ViewDaysOfGrantedDocumentKeys(benchmark::State& state)
{
    const std::vector<bd::DocumentKey> keys = Keys(static_cast<int>(state.range(0)));
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a Days group stayed closed",
        [&] {
            DocumentKeysPaneTreeWidget pane(nullptr);
            pane.show();
            for (const bd::DocumentKey& key : keys)
                pane.addDocumentKey(key);
            pane.resizeColumnsToContents();
            const auto started = Clock::now();
            // The time covers only the toggle. The fill and the column fit both happen before the
            // clock starts.
            pane.viewDaysToggled(true);
            // The last key row's Days group is checked as the sign that the toggle reached every
            // row.
            const QTreeWidgetItem* last = pane.topLevelItem(pane.topLevelItemCount() - 1);
            return Timed{Clock::now() - started, last->child(1)->isExpanded()};
        },
        [&] {
            QTreeWidget* tree = BareTree();
            tree->show();
            BareFill(*tree, keys);
            const auto started = Clock::now();
            BareShowDays(*tree);
            const QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
            const Timed timed{Clock::now() - started, last->child(1)->isExpanded()};
            delete tree;
            return timed;
        });
}
BENCHMARK(BM_ViewDaysOfGrantedDocumentKeys)
    ->Arg(benchsupport::Size(1000))
    ->Arg(benchsupport::Size(10000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
