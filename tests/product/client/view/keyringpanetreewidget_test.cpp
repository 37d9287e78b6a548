// The keyring panes: every check row, ticked by mouse or by keyboard, lands
// on its own bit of the row's edited copy and nowhere else; the edit icon
// and the name's font follow the edits; rows are found by their key's user.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <QFont>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include "documentkeyringpanetreewidget.h"
#include "folderkeyringpanetreewidget.h"
#include "recordmetatypes.h"

namespace {

namespace bd = brel::data;

// Tests the keyring panes, where each key is a top-level row with groups of check rows under it
// and each row keeps a stored copy and an edited copy of its key. Helpers build document and
// folder keys with a filled descriptor, and a table per pane maps each check row's tag to a bit of
// permissions or active. Tick clicks a box where the style draws it, or presses space on the cell,
// and Kind adapts the shared walk to both pane types. The tests compare both copies' descriptors,
// the row's icon and font, and the column widths after batches of keys.
constexpr int TagRole = KeyringPaneTreeWidget::RowTagRole;

// Where one check row's tick lands: in permissions when `permission` is set, otherwise in active,
// at bit `bit`.
struct Bit {
    bool permission;
    unsigned bit;
};

// Which bit each check row's tag stands for, as the owner reads the rows.
std::map<int, Bit> DocumentTable()
{
    // Tags not listed carry no box, since the walk below fails on any boxed row whose tag is
    // missing. For example, tag 12 is permission bit 10 (12 - 2), tag 20 is active bit 18, and tag
    // 30 is active bit 7 (30 - 23).
    std::map<int, Bit> table{{1, {false, 0}}, {3, {true, 0}}, {4, {true, 1}}, {14, {true, 6}}, {22, {false, 13}}};
    for (int tag = 9; tag <= 13; ++tag)
        table[tag] = {true, static_cast<unsigned>(tag - 2)};
    for (int tag = 16; tag <= 21; ++tag)
        table[tag] = {false, static_cast<unsigned>(tag - 2)};
    for (int tag = 24; tag <= 35; ++tag)
        table[tag] = {false, static_cast<unsigned>(tag - 23)};
    return table;
}

std::map<int, Bit> FolderTable()
{
    // Folder tags map differently: tag 4 is permission bit 6, tags 6 to 11 are active bits 14 to
    // 19 (tag 9 gives 17), and tags 14 to 25 are active bits 1 to 12.
    std::map<int, Bit> table{{1, {false, 0}}, {3, {true, 0}}, {4, {true, 6}}, {12, {false, 13}}};
    for (int tag = 6; tag <= 11; ++tag)
        table[tag] = {false, static_cast<unsigned>(tag + 8)};
    for (int tag = 14; tag <= 25; ++tag)
        table[tag] = {false, static_cast<unsigned>(tag - 13)};
    return table;
}

void Fill(bd::SecurityDescriptor& descriptor, int userId)
{
    // Some bits set, some clear, so that a tick may go either way.
    descriptor.set_active((0xA5A5Bu ^ (static_cast<unsigned>(userId) << 13)) | 1u);
    // Shifting the user id by 13 makes the active masks of users 2 and 3 differ in bit 13, so a
    // tick that leaks into the other row would show. Bit 0 is forced on, so the key starts active.
    descriptor.set_permissions(0x0F43);
    descriptor.set_active_from("08:00:00");
    descriptor.set_active_to("17:00:00");
    descriptor.set_active_region("Europe/Berlin");
    // A session of 5400 seconds shows as 90 minutes, and the far-off expiration keeps the key from
    // counting as expired.
    descriptor.set_session_duration(5400);
    descriptor.set_expiration_date("9999-12-31 00:00:00");
}

bd::DocumentKey DocumentKey(int userId, const char* last)
{
    bd::DocumentKey key;
    // Keys built here differ only by user id and last name; every one has the same document.
    key.mutable_document_key_document()->set_document_id(7);
    key.mutable_document_key_document()->set_document_name("Plan");
    key.mutable_document_key_user()->set_user_id(userId);
    key.mutable_document_key_user()->set_user_first_name("Ann");
    key.mutable_document_key_user()->set_user_last_name(last);
    key.set_document_key_document_revision("9999-12-31 00:00:00");
    Fill(*key.mutable_document_key_security_descriptor(), userId);
    return key;
}

bd::FolderKey FolderKey(int userId, const char* last)
{
    bd::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(8);
    key.mutable_folder_key_user()->set_user_id(userId);
    key.mutable_folder_key_user()->set_user_first_name("Ann");
    key.mutable_folder_key_user()->set_user_last_name(last);
    Fill(*key.mutable_folder_key_security_descriptor(), userId);
    return key;
}

const bd::SecurityDescriptor& Descriptor(const bd::DocumentKey& key)
{
    return key.document_key_security_descriptor();
}

const bd::SecurityDescriptor& Descriptor(const bd::FolderKey& key)
{
    return key.folder_key_security_descriptor();
}

QImage Picture(const QIcon& icon)
{
    // QIcon has no equality, so icons are compared by rendering both at 32 by 32 pixels.
    return icon.pixmap(32, 32).toImage();
}

bool ShowsEditIcon(const QTreeWidgetItem* row)
{
    return Picture(row->icon(0)) == Picture(QIcon(QStringLiteral(":icons/32x32/key_edit.png")));
}

bool ShowsKeyIcon(const QTreeWidgetItem* row)
{
    return Picture(row->icon(0)) == Picture(QIcon(QStringLiteral(":icons/32x32/key.png")));
}

enum class Gesture { Mouse, Keyboard };

// Ticks a cell's box as a user does: a click on the box, or the space bar
// on the current cell.
void Tick(QTreeWidget& tree, QTreeWidgetItem* item, int column, Gesture gesture)
{
    // Scrolled into view first, so the cell has a rect in the viewport.
    tree.scrollToItem(item);
    if (gesture == Gesture::Keyboard) {
        tree.setCurrentItem(item, column);
        QTest::keyClick(&tree, Qt::Key_Space);
        return;
    }
    // Mouse path: a style option is built for this one cell, and the style is asked where it draws
    // the check indicator; the click lands on the indicator's centre. The row rect spans all
    // columns, so it is cut down to the column's section. For column 0 its left edge is kept,
    // since that edge already includes the row's indentation.
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = tree.visualItemRect(item);
    const int left = tree.header()->sectionViewportPosition(column);
    const int width = tree.header()->sectionSize(column);
    if (column == 0) {
        option.rect.setRight(left + width - 1);
    } else {
        option.rect.setLeft(left);
        option.rect.setWidth(width);
    }
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    option.state |= QStyle::State_Enabled;
    const QRect box = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
}

// Adapts the shared walk to each pane: builds a key, adds it, and reads back a row's edited copy
// and its stored copy.
template <class Pane, class Key>
struct Kind;

template <>
struct Kind<DocumentKeyringPaneTreeWidget, bd::DocumentKey> {
    static bd::DocumentKey key(int user, const char* last) { return DocumentKey(user, last); }
    static void add(DocumentKeyringPaneTreeWidget& pane, const bd::DocumentKey& key) { pane.addDocumentKey(key); }
    static bd::DocumentKey edited(QTreeWidgetItem* row) { return GetDocumentKey(row); }
    static bd::DocumentKey stored(QTreeWidgetItem* row) { return GetDocumentKeyBase(row); }
    static std::map<int, Bit> table() { return DocumentTable(); }
};

template <>
struct Kind<FolderKeyringPaneTreeWidget, bd::FolderKey> {
    static bd::FolderKey key(int user, const char* last) { return FolderKey(user, last); }
    static void add(FolderKeyringPaneTreeWidget& pane, const bd::FolderKey& key) { pane.addFolderKey(key); }
    static bd::FolderKey edited(QTreeWidgetItem* row) { return GetFolderKey(row); }
    static bd::FolderKey stored(QTreeWidgetItem* row) { return GetFolderKeyBase(row); }
    static std::map<int, Bit> table() { return FolderTable(); }
};

// Every check row of one key, by each gesture: the tick changes exactly its
// bit in the edited copy, leaves the stored copy and the other row alone,
// shows the edit icon, and a second tick takes both back.
template <class Pane, class Key>
void EveryCheckRowWritesItsBit(Gesture gesture)
{
    using K = Kind<Pane, Key>;
    // Sized and shown so that rows and header sections have real geometry for clicks; expandAll
    // gives every nested check row a rect.
    Pane pane(nullptr);
    pane.resize(900, 700);
    // A second key, for user 3, watches for ticks that leak into another row.
    K::add(pane, K::key(2, "Abel"));
    K::add(pane, K::key(3, "Lind"));
    pane.show();
    pane.expandAll();
    QTreeWidgetItem* row = pane.topLevelItem(0);
    const Key before = K::stored(row);
    const Key other = K::edited(pane.topLevelItem(1));
    const std::map<int, Bit> table = K::table();

    std::set<int> ticked;
    std::vector<std::pair<QTreeWidgetItem*, int>> boxes;
    // Started at the first key row, the iterator would run on into later rows, so the condition
    // stops it at the first item whose key row is not this one. Only columns 0 and 1 are searched
    // for boxes.
    for (QTreeWidgetItemIterator it(row); *it && (*it == row || GetKeyringKeyRow(*it) == row); ++it) {
        for (int column : {0, 1}) {
            if ((*it)->data(column, Qt::CheckStateRole).isValid())
                boxes.emplace_back(*it, column);
        }
    }
    for (const auto& [item, column] : boxes) {
        const int tag = item->data(column, TagRole).toInt();
        SCOPED_TRACE(testing::Message() << "tag " << tag);
        const auto expected = table.find(tag);
        ASSERT_NE(expected, table.end());
        Tick(pane, item, column, gesture);
        const Key edited = K::edited(row);
        const bd::SecurityDescriptor& now = Descriptor(edited);
        // XOR of the old and new masks gives exactly the changed bits. For example, tag 12 must
        // yield a permissions change of 1 << 10 and no change in active.
        const std::uint32_t changedPermissions = now.permissions() ^ Descriptor(before).permissions();
        const std::uint32_t changedActive = now.active() ^ Descriptor(before).active();
        EXPECT_EQ(changedPermissions, expected->second.permission ? 1u << expected->second.bit : 0u);
        EXPECT_EQ(changedActive, expected->second.permission ? 0u : 1u << expected->second.bit);
        EXPECT_TRUE(pane.isModifiedRow(row));
        EXPECT_TRUE(ShowsEditIcon(row));
        EXPECT_EQ(Descriptor(K::stored(row)).SerializeAsString(), Descriptor(before).SerializeAsString());
        // The second tick must restore the edited copy to the stored one, clear the modified mark
        // and bring back the plain key icon.
        Tick(pane, item, column, gesture);
        EXPECT_EQ(Descriptor(K::edited(row)).SerializeAsString(), Descriptor(before).SerializeAsString());
        EXPECT_FALSE(pane.isModifiedRow(row));
        EXPECT_TRUE(ShowsKeyIcon(row));
        ticked.insert(tag);
    }
    std::set<int> all;
    for (const auto& entry : table)
        all.insert(entry.first);
    // Every table entry was hit, so the table lists no tag that lacks a box.
    EXPECT_EQ(ticked, all);
    EXPECT_EQ(Descriptor(K::edited(pane.topLevelItem(1))).SerializeAsString(), Descriptor(other).SerializeAsString());
}

TEST(DocumentKeyringPane, EveryCheckRowWritesItsBitByMouse)
{
    EveryCheckRowWritesItsBit<DocumentKeyringPaneTreeWidget, bd::DocumentKey>(Gesture::Mouse);
}

TEST(DocumentKeyringPane, EveryCheckRowWritesItsBitByKeyboard)
{
    EveryCheckRowWritesItsBit<DocumentKeyringPaneTreeWidget, bd::DocumentKey>(Gesture::Keyboard);
}

TEST(FolderKeyringPane, EveryCheckRowWritesItsBitByMouse)
{
    EveryCheckRowWritesItsBit<FolderKeyringPaneTreeWidget, bd::FolderKey>(Gesture::Mouse);
}

TEST(FolderKeyringPane, EveryCheckRowWritesItsBitByKeyboard)
{
    EveryCheckRowWritesItsBit<FolderKeyringPaneTreeWidget, bd::FolderKey>(Gesture::Keyboard);
}

TEST(DocumentKeyringPane, ClicksOffTheBoxesChangeNothing)
{
    DocumentKeyringPaneTreeWidget pane(nullptr);
    pane.resize(900, 700);
    pane.addDocumentKey(DocumentKey(2, "Abel"));
    pane.show();
    pane.expandAll();
    QTreeWidgetItem* row = pane.topLevelItem(0);
    const std::string before = GetDocumentKey(row).SerializeAsString();
    // The user cell, a group row, a label and the text columns.
    const std::pair<QTreeWidgetItem*, int> cells[] = {
        {row, 0}, {row, 3}, {row, 6}, {row->child(0), 0}, {row->child(1), 1}, {row->child(0)->child(0), 2}};
    for (const auto& [item, column] : cells) {
        const QRect cell = pane.visualItemRect(item);
        // The click lands three pixels inside the right end of each cell, away from where a box is
        // drawn, and a space press follows on the same cell.
        const int x = pane.header()->sectionViewportPosition(column) + pane.header()->sectionSize(column) - 3;
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
        pane.setCurrentItem(item, column);
        QTest::keyClick(&pane, Qt::Key_Space);
    }
    EXPECT_EQ(GetDocumentKey(row).SerializeAsString(), before);
    EXPECT_TRUE(ShowsKeyIcon(row));
}

TEST(DocumentKeyringPane, TheNameIsStruckOutWhileTheEditedKeyIsOfNoUse)
{
    DocumentKeyringPaneTreeWidget pane(nullptr);
    pane.addDocumentKey(DocumentKey(2, "Abel"));
    QTreeWidgetItem* row = pane.topLevelItem(0);
    ASSERT_EQ(row->text(0), QStringLiteral("Abel, Ann"));
    EXPECT_TRUE(row->font(0).bold());
    EXPECT_FALSE(row->font(0).strikeOut());

    // Setting the state directly, without any gesture, is enough for the pane to react.
    row->setCheckState(1, Qt::Unchecked);  // the Active box
    EXPECT_FALSE(row->font(0).bold());
    EXPECT_TRUE(row->font(0).strikeOut());
    EXPECT_TRUE(ShowsEditIcon(row));
    row->setCheckState(1, Qt::Checked);
    EXPECT_TRUE(row->font(0).bold());
    EXPECT_FALSE(row->font(0).strikeOut());
    EXPECT_TRUE(ShowsKeyIcon(row));

    // No weekday left: of no use, although the Active box stays ticked.
    QTreeWidgetItem* days = row->child(1);
    for (int i = 0; i < days->childCount(); ++i)
        days->child(i)->setCheckState(1, Qt::Unchecked);
    EXPECT_TRUE(row->font(0).strikeOut());
    EXPECT_EQ(row->checkState(1), Qt::Checked);
}

TEST(DocumentKeyringPane, UpdateRevertAndDeleteFindTheRowByItsUser)
{
    DocumentKeyringPaneTreeWidget pane(nullptr);
    pane.addDocumentKey(DocumentKey(2, "Abel"));
    pane.addDocumentKey(DocumentKey(3, "Lind"));
    pane.addDocumentKey(DocumentKey(3, "Twice"));
    // A key with no user, so its user id reads as 0.
    bd::DocumentKey nameless;
    nameless.mutable_document_key_document()->set_document_id(7);
    pane.addDocumentKey(nameless);
    ASSERT_EQ(pane.topLevelItemCount(), 4);
    QTreeWidgetItem* lind = pane.topLevelItem(1);

    // A tick, then the server's copy of the key: both copies equal it.
    lind->setCheckState(1, Qt::Unchecked);
    ASSERT_TRUE(pane.isModifiedRow(lind));
    bd::DocumentKey saved = DocumentKey(3, "Lind");
    saved.mutable_document_key_security_descriptor()->set_session_duration(7200);
    // Only the first row of user 3 takes the update. The later row keeps 5400 seconds, shown as 90
    // minutes, and the saved key's active bit 0 ticks the Active box again.
    pane.updateDocumentKey(saved);
    EXPECT_FALSE(pane.isModifiedRow(lind));
    EXPECT_EQ(lind->text(5), QStringLiteral("2 hours"));
    EXPECT_EQ(lind->checkState(1), Qt::Checked);
    EXPECT_TRUE(ShowsKeyIcon(lind));
    EXPECT_EQ(pane.topLevelItem(2)->text(5), QStringLiteral("90 minutes"));  // the second row of user 3

    lind->child(0)->child(0)->setCheckState(0, Qt::Unchecked);
    // Reverting to the stored copy undoes the nested tick.
    pane.revertDocumentKey(GetDocumentKeyBase(lind));
    EXPECT_FALSE(pane.isModifiedRow(lind));
    EXPECT_EQ(lind->child(0)->child(0)->checkState(0), Qt::Checked);

    // A user no row has: nothing changes, nothing is added.
    pane.updateDocumentKey(DocumentKey(99, "Nobody"));
    pane.deleteDocumentKey(99);
    EXPECT_EQ(pane.topLevelItemCount(), 4);

    // Each delete removes one row: first the key without a user, then the first row of user 3.
    // That leaves the second user 3 row at index 1, where keyRow(3) finds it.
    pane.deleteDocumentKey(0);  // the key without a user
    pane.deleteDocumentKey(3);
    ASSERT_EQ(pane.topLevelItemCount(), 2);
    EXPECT_EQ(pane.topLevelItem(1)->text(0), QStringLiteral("Twice, Ann"));
    EXPECT_EQ(pane.keyRow(3), pane.topLevelItem(1));
    EXPECT_EQ(pane.keyRow(0), nullptr);
}

// Each key's name is wider than the last, so a fit after every key would
// widen the name column once per key; the batch fits it once.
TEST(DocumentKeyringPane, ABatchOfKeysWidensTheNameColumnOnceNotOncePerKey)
{
    DocumentKeyringPaneTreeWidget pane(nullptr);
    pane.resize(640, 480);
    pane.show();
    // The pane is shown and its events flushed before the hook connects, so resizes from the first
    // layout are not counted.
    QCoreApplication::processEvents();
    int nameResizes = 0;
    QObject::connect(pane.header(), &QHeaderView::sectionResized, &pane, [&nameResizes](int section, int, int) {
        nameResizes += section == 0 ? 1 : 0;
    });
    std::string name;
    // Forty keys are added, each name one letter longer than the last.
    for (int user = 2; user < 42; ++user) {
        name += 'W';
        pane.addDocumentKey(DocumentKey(user, name.c_str()));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(nameResizes, 1);
    // The single fit still makes the column at least as wide as the longest name's text.
    EXPECT_GE(pane.columnWidth(0), pane.fontMetrics().horizontalAdvance(QString::fromStdString(name + ", Ann")));
}

TEST(KeyringPane, KeyRowTestsTellKeyRowsFromTheirGroupsAndChecks)
{
    FolderKeyringPaneTreeWidget pane(nullptr);
    pane.addFolderKey(FolderKey(2, "Abel"));
    QTreeWidgetItem* row = pane.topLevelItem(0);
    // The twelfth check row under group 2 of the folder key.
    QTreeWidgetItem* month = row->child(2)->child(11);
    EXPECT_TRUE(IsFolderKeyTreeWidgetItem(row));
    EXPECT_FALSE(IsFolderKeyTreeWidgetItem(row->child(2)));
    EXPECT_FALSE(IsFolderKeyTreeWidgetItem(month));
    EXPECT_FALSE(IsFolderKeyTreeWidgetItem(nullptr));
    EXPECT_EQ(GetFolderKeyTreeWidgetItem(month), row);
    EXPECT_EQ(GetFolderKeyTreeWidgetItem(row), row);
    EXPECT_EQ(GetFolderKey(month).folder_key_user().user_id(), 0);  // a check row holds no key
    EXPECT_EQ(GetFolderKey(row).folder_key_user().user_id(), 2);
}

TEST(KeyringPane, ABatchOfKeysFitsTheColumnsOnceItIsIn)
{
    DocumentKeyringPaneTreeWidget pane(nullptr);
    // The last section does not stretch and every column starts 5 pixels wide, so any wider column
    // was fitted after the batch; processEvents lets the deferred fit run.
    pane.header()->setStretchLastSection(false);
    for (int column = 0; column < pane.columnCount(); ++column)
        pane.setColumnWidth(column, 5);
    pane.addDocumentKey(DocumentKey(2, "A very long last name that needs room"));
    pane.addDocumentKey(DocumentKey(3, "Lind"));
    QCoreApplication::processEvents();
    const QTreeWidgetItem* row = pane.topLevelItem(0);
    EXPECT_GT(pane.columnWidth(0), pane.fontMetrics().horizontalAdvance(row->text(0)));
    EXPECT_GT(pane.columnWidth(3), pane.fontMetrics().horizontalAdvance(row->text(3)));
}

} // namespace
