// The read-only panes of keys granted to the user: what a key row shows in
// which column, and that filling the pane and toggling a View cost one
// fitting of the columns, however many keys it holds.

#include <gtest/gtest.h>

#include <string>

#include <QFont>
#include <QHeaderView>
#include <QTest>

#include "documentkeyspanetreewidget.h"
#include "folderkeyspanetreewidget.h"
#include "itemtype.h"
#include "recordmetatypes.h"

namespace {

namespace bd = brel::data;

constexpr int TagRole = KeysPaneTreeWidget::RowTagRole;

// Builds a key whose document id, user, owner last name, revision and descriptor are the same in
// every test, so rows differ only in document name, owner first name and active mask. The
// 08:00:00–17:00:00 window, Berlin region and 5400-second session feed columns 4 to 6 below: 5400
// / 60 = 90, shown as "90 minutes".
bd::DocumentKey GrantedDocumentKey(const char* document, const char* ownerFirst, std::uint32_t active)
{
    bd::DocumentKey key;
    key.mutable_document_key_document()->set_document_id(7);
    key.mutable_document_key_document()->set_document_name(document);
    key.mutable_document_key_user()->set_user_first_name("Dana");
    key.mutable_document_key_user()->set_user_last_name("Demo");
    key.mutable_document_key_owner()->set_user_first_name(ownerFirst);
    key.mutable_document_key_owner()->set_user_last_name("Factor");
    key.set_document_key_document_revision("9999-12-31 00:00:00");
    bd::SecurityDescriptor& descriptor = *key.mutable_document_key_security_descriptor();
    descriptor.set_active(active);
    descriptor.set_permissions(0x41);
    descriptor.set_active_from("08:00:00");
    descriptor.set_active_to("17:00:00");
    descriptor.set_active_region("Europe/Berlin");
    descriptor.set_session_duration(5400);
    return key;
}

TEST(DocumentKeysPane, AKeyRowNamesItsOwnerAndDocumentInTheirColumns)
{
    DocumentKeysPaneTreeWidget pane(nullptr);
    // The expectations below index columns 0 to 7, so a column added or moved breaks this count
    // first.
    ASSERT_EQ(pane.columnCount(), 8);
    EXPECT_EQ(pane.headerItem()->text(0), QStringLiteral("Owner"));
    EXPECT_EQ(pane.headerItem()->text(3), QStringLiteral("Active"));
    EXPECT_EQ(pane.headerItem()->text(7), QStringLiteral("Expiration"));

    // Switched off: drawn like any other key, neither bold nor struck out.
    const bd::DocumentKey key = GrantedDocumentKey("Agenda", "Milo", 0xFFFFE);
    pane.addDocumentKey(key);
    // The owner here has an empty first name but a last name, and the row is still added with an
    // icon; its owner cell is expected empty at the end of the test.
    pane.addDocumentKey(GrantedDocumentKey("Unsigned", "", 0xFFFFF));
    ASSERT_EQ(pane.topLevelItemCount(), 2);
    const QTreeWidgetItem* row = pane.topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("Factor, Milo"));
    EXPECT_FALSE(row->icon(0).isNull());
    EXPECT_EQ(row->text(1), QStringLiteral("Agenda"));
    EXPECT_EQ(row->text(2), QString());
    EXPECT_EQ(row->checkState(3), Qt::Unchecked);
    EXPECT_EQ(row->data(3, TagRole).toInt(), 1);
    // Both window ends are stored as 24-hour times and shown together as one 12-hour range.
    EXPECT_EQ(row->text(4), QStringLiteral("08:00 AM - 05:00 PM"));
    EXPECT_EQ(row->text(5), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(row->text(6), QStringLiteral("90 minutes"));
    EXPECT_FALSE(row->font(0).bold());
    EXPECT_FALSE(row->font(0).strikeOut());
    // The row keeps the whole key under StoredRecordRole; comparing serialized bytes checks every
    // field, not only the ones shown in columns.
    const auto stored = utils::GetItemRecord<bd::DocumentKey>(*row, 0, KeysPaneTreeWidget::StoredRecordRole);
    EXPECT_EQ(stored.SerializeAsString(), key.SerializeAsString());

    // Days and Months hang in the Active column; no check row takes a click.
    EXPECT_EQ(row->child(1)->data(3, TagRole).toInt(), 15);
    EXPECT_EQ(row->child(2)->child(0)->data(3, TagRole).toInt(), 24);
    // This child is shown checked but has no flags at all, so the read-only pane never lets a
    // click change it.
    EXPECT_EQ(row->child(0)->child(7)->checkState(0), Qt::Checked);
    EXPECT_EQ(row->child(0)->child(7)->flags(), Qt::NoItemFlags);
    // Rows start collapsed; expanding one by hand is what triggers the refit checked in the last
    // test.
    EXPECT_FALSE(row->isExpanded());

    const QTreeWidgetItem* unsignedRow = pane.topLevelItem(1);
    EXPECT_EQ(unsignedRow->text(0), QString());
    EXPECT_FALSE(unsignedRow->icon(0).isNull());
}

TEST(FolderKeysPane, AFolderKeyShowsViewAndSearchAndItsGroupsInColumnTwo)
{
    FolderKeysPaneTreeWidget pane(nullptr);
    // Seven columns with Active in column 2, one left of the document pane's Active column, so the
    // tags below are read from column 2.
    ASSERT_EQ(pane.columnCount(), 7);
    EXPECT_EQ(pane.headerItem()->text(1), QStringLiteral("Folder"));
    EXPECT_EQ(pane.headerItem()->text(2), QStringLiteral("Active"));
    bd::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_name("Shared");
    key.mutable_folder_key_security_descriptor()->set_active(0xFFFFF);
    key.mutable_folder_key_security_descriptor()->set_permissions(0x41);
    key.mutable_folder_key_security_descriptor()->set_session_duration(7200);
    pane.addFolderKey(key);
    const QTreeWidgetItem* row = pane.topLevelItem(0);
    EXPECT_EQ(row->text(1), QStringLiteral("Shared"));
    EXPECT_EQ(row->checkState(2), Qt::Checked);
    // 7200 seconds is a whole number of hours and shows as "2 hours", where 5400 showed as
    // minutes.
    EXPECT_EQ(row->text(5), QStringLiteral("2 hours"));
    ASSERT_EQ(row->child(0)->childCount(), 2);
    EXPECT_EQ(row->child(0)->child(1)->text(0), QStringLiteral("Search"));
    EXPECT_EQ(row->child(1)->data(2, TagRole).toInt(), 5);
    EXPECT_EQ(row->child(1)->text(2), QStringLiteral("Days"));
    EXPECT_EQ(row->child(2)->data(2, TagRole).toInt(), 13);
}

// Zebra arrives before Apple; a click on the document-name header section must not sort the rows,
// so Zebra stays first.
TEST(DocumentKeysPane, ClickingAHeaderKeepsTheServersOrder)
{
    DocumentKeysPaneTreeWidget pane(nullptr);
    pane.addDocumentKey(GrantedDocumentKey("Zebra", "Milo", 0xFFFFF));
    pane.addDocumentKey(GrantedDocumentKey("Apple", "Milo", 0xFFFFF));
    // Shown so the header has laid-out sections whose viewport positions can be clicked.
    pane.show();
    QTest::mouseClick(pane.header()->viewport(), Qt::LeftButton, {},
                      QPoint(pane.header()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(pane.topLevelItem(0)->text(1), QStringLiteral("Zebra"));
}

// Counts every pass that fits one column to its contents.
class CountingPane : public DocumentKeysPaneTreeWidget {
public:
    CountingPane() : DocumentKeysPaneTreeWidget(nullptr) {}
    // Mutable because the const sizeHintForColumn override must increment it.
    mutable int fittings = 0;

protected:
    // Qt's column fitting asks the view for this hint once per column fitted, so each call counts
    // as one fitting.
    int sizeHintForColumn(int column) const override
    {
        ++fittings;
        return DocumentKeysPaneTreeWidget::sizeHintForColumn(column);
    }
};

// Filling n keys as the window does, then each View on and off.
std::vector<int> Fittings(int keys)
{
    CountingPane pane;
    std::vector<int> counts;
    for (int i = 0; i < keys; ++i)
        pane.addDocumentKey(GrantedDocumentKey("Agenda", "Milo", 0xFFFFF));
    // One explicit fit after filling, as the window does; if adding a key fitted the columns
    // itself, the first count would grow with the number of keys.
    pane.resizeColumnsToContents();
    counts.push_back(pane.fittings);
    for (bool view : {true, false}) {
        pane.fittings = 0;
        pane.viewDaysToggled(view);
        counts.push_back(pane.fittings);
        pane.fittings = 0;
        pane.viewPermissionsToggled(view);
        counts.push_back(pane.fittings);
    }
    return counts;
}

TEST(DocumentKeysPane, FillingAndTogglingFitTheColumnsOnceWhateverTheNumberOfKeys)
{
    // Equal vectors for 3 and 60 keys show no step scales with the row count; 8 for the fill is
    // one fitting per column.
    const std::vector<int> few = Fittings(3);
    EXPECT_EQ(few, Fittings(60));
    EXPECT_EQ(few.front(), 8);
}

TEST(DocumentKeysPane, ARowOpenedByHandFitsTheColumns)
{
    CountingPane pane;
    pane.addDocumentKey(GrantedDocumentKey("A document with a rather long name", "Milo", 0xFFFFF));
    pane.fittings = 0;
    // Expanding a row by hand refits all eight columns once, so text revealed in children is
    // measured.
    pane.topLevelItem(0)->setExpanded(true);
    EXPECT_EQ(pane.fittings, 8);
}

} // namespace
