// The key subtree every key pane draws: which check row holds which bit,
// the texts of the key row, the font rule, the refresh of a built row and
// the opening and closing of one kind of group.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QFont>
#include <QTreeWidget>

#include "keyrows.h"
#include "scopedtz.h"

namespace {

namespace bd = brel::data;

// The keyring panes' layout: tags under 258, Active in column 1.
keyrows::Layout KeyringLayout(bool document)
{
    // Document panes carry a Revision cell at column 2, which pushes the four later cells one
    // column right: hours, region, duration and expiration sit at 3 to 6 for documents and at 2 to
    // 5 for folders, the columns the cell tests read.
    keyrows::Layout layout;
    layout.tagRole = Qt::UserRole + 2;
    layout.activeColumn = 1;
    const int first = document ? 3 : 2;
    if (document)
        layout.revisionColumn = 2;
    layout.hoursColumn = first;
    layout.regionColumn = first + 1;
    layout.durationColumn = first + 2;
    layout.expirationColumn = first + 3;
    return layout;
}

// Builds a descriptor with only the two bit words set; every other field keeps its default.
bd::SecurityDescriptor Descriptor(std::uint32_t active, std::uint32_t permissions)
{
    bd::SecurityDescriptor descriptor;
    descriptor.set_active(active);
    descriptor.set_permissions(permissions);
    return descriptor;
}

// A document key with a user name and a descriptor made from the two bit words.
bd::DocumentKey DocumentKey(std::uint32_t active, std::uint32_t permissions)
{
    bd::DocumentKey key;
    key.mutable_document_key_user()->set_user_last_name("Demo");
    key.mutable_document_key_user()->set_user_first_name("Dana");
    *key.mutable_document_key_security_descriptor() = Descriptor(active, permissions);
    return key;
}

// A folder key holding only the descriptor.
bd::FolderKey FolderKey(std::uint32_t active, std::uint32_t permissions)
{
    bd::FolderKey key;
    *key.mutable_folder_key_security_descriptor() = Descriptor(active, permissions);
    return key;
}

// The tags of the checked rows, in tree order.
std::vector<int> CheckedTags(const QTreeWidgetItem& row, const keyrows::Layout& layout)
{
    // The Permissions group (child 0) keeps its boxes and tags in column 0, while Days and Months
    // keep them in the Active column, so the column is chosen per group. The key row's own box is
    // not collected here; callers add it themselves.
    std::vector<int> tags;
    for (int g = 0; g < row.childCount(); ++g) {
        const QTreeWidgetItem* group = row.child(g);
        const int column = g == 0 ? 0 : layout.activeColumn;
        for (int c = 0; c < group->childCount(); ++c) {
            if (group->child(c)->checkState(column) == Qt::Checked)
                tags.push_back(group->child(c)->data(column, layout.tagRole).toInt());
        }
    }
    return tags;
}

std::vector<std::string> Labels(const QTreeWidgetItem& group, int column)
{
    std::vector<std::string> labels;
    for (int c = 0; c < group.childCount(); ++c)
        labels.push_back(group.child(c)->text(column).toStdString());
    return labels;
}

// One bit set in one word; each expected list is empty when that bit has no row in that kind of
// key.
struct BitCase {
    bool permission;  // a bit of permissions, else of active
    unsigned bit;
    std::vector<int> documentTags;
    std::vector<int> folderTags;
};

class KeyRowBits : public ::testing::TestWithParam<BitCase> {};

TEST_P(KeyRowBits, EachBitChecksOnlyTheRowOfItsTag)
{
    const BitCase& c = GetParam();
    // Only the bit under test is set, and the other word stays 0, so at most one box should be
    // checked per key.
    const std::uint32_t word = 1U << c.bit;
    const keyrows::Layout documentLayout = KeyringLayout(true);
    const keyrows::Layout folderLayout = KeyringLayout(false);
    QTreeWidgetItem documentRow;
    QTreeWidgetItem folderRow;
    keyrows::Build(DocumentKey(c.permission ? 0 : word, c.permission ? word : 0), &documentRow, documentLayout);
    keyrows::Build(FolderKey(c.permission ? 0 : word, c.permission ? word : 0), &folderRow, folderLayout);
    std::vector<int> documentTags = CheckedTags(documentRow, documentLayout);
    std::vector<int> folderTags = CheckedTags(folderRow, folderLayout);
    // The Active box of the key row itself.
    if (documentRow.checkState(1) == Qt::Checked)
        documentTags.insert(documentTags.begin(), documentRow.data(1, documentLayout.tagRole).toInt());
    if (folderRow.checkState(1) == Qt::Checked)
        folderTags.insert(folderTags.begin(), folderRow.data(1, folderLayout.tagRole).toInt());
    EXPECT_EQ(documentTags, c.documentTags);
    EXPECT_EQ(folderTags, c.folderTags);
}

// Permission bits map to rows out of bit order: bits 0 and 1 give tags 3 and 4, bits 7 to 11 give
// 9 to 13, and bit 6 gives 14 for documents but 4 for folders. Bits 2, 5 and 12 have no row, and
// bit 1 has none for folders.
INSTANTIATE_TEST_SUITE_P(
    Permissions, KeyRowBits,
    ::testing::Values(BitCase{true, 0, {3}, {3}}, BitCase{true, 1, {4}, {}}, BitCase{true, 2, {}, {}},
                      BitCase{true, 5, {}, {}}, BitCase{true, 6, {14}, {4}}, BitCase{true, 7, {9}, {}},
                      BitCase{true, 8, {10}, {}}, BitCase{true, 9, {11}, {}}, BitCase{true, 10, {12}, {}},
                      BitCase{true, 11, {13}, {}}, BitCase{true, 12, {}, {}}));
// For Active bits, folder tags are the document tags minus ten. Bits 1 to 12 are months (bit 1
// gives 24, bit 12 gives 35), and bits 14 to 19 then 13 are days (16 to 21, then 22). Bit 20 has
// no row.
INSTANTIATE_TEST_SUITE_P(
    Active, KeyRowBits,
    ::testing::Values(BitCase{false, 0, {1}, {1}}, BitCase{false, 1, {24}, {14}}, BitCase{false, 12, {35}, {25}},
                      BitCase{false, 13, {22}, {12}}, BitCase{false, 14, {16}, {6}},
                      BitCase{false, 19, {21}, {11}}, BitCase{false, 20, {}, {}}));

TEST(KeyRows, GroupsAndRowsComeInTheirOrderWithTheirTags)
{
    const keyrows::Layout layout = KeyringLayout(true);
    QTreeWidgetItem row;
    keyrows::Build(DocumentKey(0, 0), &row, layout);
    // The three groups, in order, are Permissions, Days and Months; their tags are 2, 15 and 23,
    // and the key row's tag is 0.
    ASSERT_EQ(row.childCount(), 3);
    EXPECT_EQ(row.data(0, layout.tagRole).toInt(), 0);
    EXPECT_EQ(row.child(0)->data(0, layout.tagRole).toInt(), 2);
    EXPECT_EQ(row.child(0)->text(0), QStringLiteral("Permissions"));
    EXPECT_EQ(row.child(1)->data(1, layout.tagRole).toInt(), 15);
    EXPECT_EQ(row.child(1)->text(1), QStringLiteral("Days"));
    EXPECT_EQ(row.child(2)->data(1, layout.tagRole).toInt(), 23);
    EXPECT_EQ(row.child(2)->text(1), QStringLiteral("Months"));
    EXPECT_EQ(Labels(*row.child(0), 0),
              (std::vector<std::string>{"View", "Update", "Copy from clipboard", "Copy to clipboard",
                                        "Export to text file", "Export to PDF file", "Print", "Search"}));
    EXPECT_EQ(Labels(*row.child(1), 1), (std::vector<std::string>{"Monday", "Tuesday", "Wednesday", "Thursday",
                                                                   "Friday", "Saturday", "Sunday"}));
    EXPECT_EQ(Labels(*row.child(2), 1).front(), "January");
    EXPECT_EQ(Labels(*row.child(2), 1).back(), "December");
    // Every check row shows a box, unchecked here; the groups show none.
    EXPECT_EQ(row.child(0)->child(7)->checkState(0), Qt::Unchecked);
    // No check-state data at all is what keeps a box off a group row.
    EXPECT_FALSE(row.child(0)->data(0, Qt::CheckStateRole).isValid());

    QTreeWidgetItem folderRow;
    const keyrows::Layout folderLayout = KeyringLayout(false);
    keyrows::Build(FolderKey(0, 0), &folderRow, folderLayout);
    EXPECT_EQ(Labels(*folderRow.child(0), 0), (std::vector<std::string>{"View", "Search"}));
    // Folder group tags sit ten below the document ones (5 and 13 against 15 and 23), the same
    // offset seen in the Active cases.
    EXPECT_EQ(folderRow.child(1)->data(1, folderLayout.tagRole).toInt(), 5);
    EXPECT_EQ(folderRow.child(2)->data(1, folderLayout.tagRole).toInt(), 13);
}

struct RevisionCase {
    const char* stored;  // nullptr: absent
    const char* shown;
};

class KeyRowRevision : public ::testing::TestWithParam<RevisionCase> {};

// Under Berlin time the stored value is read as UTC and shifted: 10:15:30 in March (UTC+1) shows
// as 11:15:30 with the fraction dropped, and 22:30 in July (UTC+2) rolls over to 00:30 the next
// day. Absent, empty, unparsable, year-9999 and year-1400 values all show as empty text.
TEST_P(KeyRowRevision, ShowsAPinnedRevisionInLocalTimeOnly)
{
    ScopedTz zone("Europe/Berlin");
    bd::DocumentKey key = DocumentKey(1, 1);
    if (GetParam().stored != nullptr)
        key.set_document_key_document_revision(GetParam().stored);
    // The free function and the built row's Revision cell must agree.
    EXPECT_EQ(documentRevision(key), GetParam().shown);
    QTreeWidgetItem row;
    keyrows::Build(key, &row, KeyringLayout(true));
    EXPECT_EQ(row.text(2).toStdString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, KeyRowRevision,
                         ::testing::Values(RevisionCase{nullptr, ""}, RevisionCase{"", ""},
                                           RevisionCase{"not a time", ""},
                                           RevisionCase{"9999-12-31 00:00:00", ""},
                                           RevisionCase{"9999-12-31 17:45:00", ""},
                                           RevisionCase{"1400-01-01 08:00:00", ""},
                                           RevisionCase{"2026-03-11 10:15:30.123456", "2026-03-11 11:15:30"},
                                           RevisionCase{"2026-07-01 22:30:00", "2026-07-02 00:30:00"}));

struct CellCase {
    const char* from;
    const char* to;
    int sessionDuration;
    const char* expiration;  // nullptr: absent
    const char* hours;
    const char* duration;
    const char* expirationShown;
};

class KeyRowCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(KeyRowCells, ShowHoursDurationAndExpirationAsTheReadersGiveThem)
{
    // Fixing the zone to UTC keeps the expiration text independent of the machine running the
    // test.
    ScopedTz zone("UTC");
    const CellCase& c = GetParam();
    bd::DocumentKey key = DocumentKey(1, 1);
    bd::SecurityDescriptor& descriptor = *key.mutable_document_key_security_descriptor();
    descriptor.set_active_from(c.from);
    descriptor.set_active_to(c.to);
    // The region is copied to its cell verbatim, with no zone conversion.
    descriptor.set_active_region("Europe/Paris");
    descriptor.set_session_duration(c.sessionDuration);
    if (c.expiration != nullptr)
        descriptor.set_expiration_date(c.expiration);
    // The folder key gets the same descriptor, so both layouts are checked against one set of
    // expectations.
    bd::FolderKey folderKey;
    *folderKey.mutable_folder_key_security_descriptor() = descriptor;

    QTreeWidgetItem row;
    keyrows::Build(key, &row, KeyringLayout(true));
    EXPECT_EQ(row.text(3).toStdString(), c.hours);
    EXPECT_EQ(row.text(4).toStdString(), "Europe/Paris");
    EXPECT_EQ(row.text(5).toStdString(), c.duration);
    EXPECT_EQ(row.text(6).toStdString(), c.expirationShown);
    QTreeWidgetItem folderRow;
    keyrows::Build(folderKey, &folderRow, KeyringLayout(false));
    EXPECT_EQ(folderRow.text(2).toStdString(), c.hours);
    // Folder column 3 holds the region and is not checked here.
    EXPECT_EQ(folderRow.text(4).toStdString(), c.duration);
    EXPECT_EQ(folderRow.text(5).toStdString(), c.expirationShown);
}

// Hours show in 12-hour form, and an overnight span such as 22:00 to 06:00 is kept as given; equal
// or empty ends give empty text. Durations use whole hours when they divide evenly (7200 gives 2
// hours, 5400 gives 90 minutes), use the singular for one unit, and show nothing for 0 or a
// negative value. A fractional expiration is padded to six digits, and the year-9999 date is shown
// here, unlike the revision.
INSTANTIATE_TEST_SUITE_P(
    Texts, KeyRowCells,
    ::testing::Values(CellCase{"08:00:00", "17:30:00", 7200, nullptr, "08:00 AM - 05:30 PM", "2 hours", ""},
                      CellCase{"22:00:00", "06:00:00", 3600, "", "10:00 PM - 06:00 AM", "1 hour", ""},
                      CellCase{"09:00:00", "09:00:00", 5400, "2027-01-31 23:00:00", "", "90 minutes",
                               "2027-01-31 23:00:00"},
                      CellCase{"", "17:00:00", 60, "9999-12-31 00:00:00", "", "1 minute", "9999-12-31 00:00:00"},
                      CellCase{"08:00:00", "", 0, "2026-05-01 12:00:00.5", "", "", "2026-05-01 12:00:00.500000"},
                      CellCase{"08:00:00", "09:00:00", -60, nullptr, "08:00 AM - 09:00 AM", "", ""}));

struct FontCase {
    const char* name;
    bool descriptor;
    std::uint32_t active;
    std::uint32_t permissions;
    bool inactive;
};

class KeyRowFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(KeyRowFont, StrikesOutOnlyAKeyOfNoUse)
{
    const FontCase& c = GetParam();
    bd::DocumentKey key = DocumentKey(c.active, c.permissions);
    bd::FolderKey folderKey = FolderKey(c.active, c.permissions);
    if (!c.descriptor) {
        key.clear_document_key_security_descriptor();
        folderKey.clear_folder_key_security_descriptor();
    }
    QTreeWidgetItem row;
    // Pre-setting italic on both columns checks that the update changes only strike-out and weight
    // in column 0 and leaves column 1 alone.
    QFont italic;
    italic.setItalic(true);
    row.setFont(0, italic);
    row.setFont(1, italic);
    UpdateDocumentKeyTreeWidgetItemFont(key, &row);
    EXPECT_EQ(row.font(0).strikeOut(), c.inactive) << c.name;
    // A usable key is bold; a struck-out key drops back to normal weight.
    EXPECT_EQ(row.font(0).weight(), c.inactive ? QFont::Normal : QFont::Bold) << c.name;
    EXPECT_TRUE(row.font(0).italic()) << c.name;
    EXPECT_EQ(row.font(1), italic) << c.name;

    QTreeWidgetItem folderRow;
    UpdateFolderKeyTreeWidgetItemFont(folderKey, &folderRow);
    EXPECT_EQ(folderRow.font(0).strikeOut(), c.inactive) << c.name;
}

// Twenty bits: bit 0 is the status, 1 to 12 the months and 13 to 19 the weekdays.
constexpr std::uint32_t All = 0xFFFFF;
// 0x1FFF clears every weekday bit, and All & ~0x1FFE clears every month bit. The last case sets
// only permission bits that have no check row, yet the key still counts as usable.
INSTANTIATE_TEST_SUITE_P(Rule, KeyRowFont,
                         ::testing::Values(FontCase{"usable", true, All, 0x1, false},
                                           FontCase{"no descriptor", false, All, 0x1, true},
                                           FontCase{"status off", true, All & ~1U, 0x1, true},
                                           FontCase{"no weekday", true, 0x1FFF, 0x1, true},
                                           FontCase{"no month", true, All & ~0x1FFEU, 0x1, true},
                                           FontCase{"no permission", true, All, 0, true},
                                           FontCase{"only bits 2 to 5", true, All, 0x3C, false}));

TEST(KeyRows, RefreshRewritesBoxesTextsAndFontButKeepsTheName)
{
    ScopedTz zone("UTC");
    const keyrows::Layout layout = KeyringLayout(true);
    QTreeWidgetItem row;
    keyrows::Build(DocumentKey(All, 0xFFF), &row, layout);
    row.setText(0, QStringLiteral("kept"));
    // Active bits 0, 13 and 3 give the Active box and tags 22 (a day) and 26 (a month); permission
    // bit 6 gives tag 14. One status, day, month and permission bit are enough to keep the row
    // unstruck.
    bd::DocumentKey changed = DocumentKey(1U | (1U << 13) | (1U << 3), 1U << 6);
    changed.mutable_document_key_security_descriptor()->set_session_duration(120);
    keyrows::Refresh(changed, &row, layout);
    EXPECT_EQ(row.text(0), QStringLiteral("kept"));
    EXPECT_EQ(row.text(5), QStringLiteral("2 minutes"));
    EXPECT_EQ(row.checkState(1), Qt::Checked);
    EXPECT_EQ(CheckedTags(row, layout), (std::vector<int>{14, 22, 26}));
    EXPECT_FALSE(row.font(0).strikeOut());
    // Refreshing with all-zero words must clear every box set earlier and switch strike-out on.
    keyrows::Refresh(DocumentKey(0, 0), &row, layout);
    EXPECT_EQ(CheckedTags(row, layout), std::vector<int>{});
    EXPECT_EQ(row.checkState(1), Qt::Unchecked);
    EXPECT_TRUE(row.font(0).strikeOut());
}

// Three keys; the Days groups open and close, the others stay as they were.
TEST(KeyRows, ShowingAGroupOpensItsKindAndTheKeyRowsAndHidingClosesOnlyIt)
{
    const keyrows::Layout layout = KeyringLayout(false);
    QTreeWidget tree;
    tree.setColumnCount(6);
    for (int i = 0; i < 3; ++i) {
        // The tree takes ownership of each row once it is added as a top-level item.
        auto* row = new QTreeWidgetItem();
        keyrows::Build(FolderKey(All, 1), row, layout);
        tree.addTopLevelItem(row);
    }
    // Renders the open state as one letter per key row (K) and per group (P, D, M), upper case
    // when expanded.
    const auto state = [&tree] {
        std::string open;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = tree.topLevelItem(i);
            open += row->isExpanded() ? 'K' : 'k';
            for (int g = 0; g < row->childCount(); ++g)
                open += row->child(g)->isExpanded() ? "PDM"[g] : "pdm"[g];
        }
        return open;
    };
    EXPECT_EQ(state(), "kpdmkpdmkpdm");
    // Showing a group expands that group in every key row, and also the key rows themselves.
    keyrows::ShowFolderKeyGroup(tree, keyrows::Group::Days, true, layout);
    EXPECT_EQ(state(), "KpDmKpDmKpDm");
    // Showing an already open group changes nothing.
    keyrows::ShowFolderKeyGroup(tree, keyrows::Group::Days, true, layout);
    EXPECT_EQ(state(), "KpDmKpDmKpDm");
    keyrows::ShowFolderKeyGroup(tree, keyrows::Group::Permissions, true, layout);
    EXPECT_EQ(state(), "KPDmKPDmKPDm");
    // Hiding closes only the Days groups; the key rows and Permissions stay open.
    keyrows::ShowFolderKeyGroup(tree, keyrows::Group::Days, false, layout);
    EXPECT_EQ(state(), "KPdmKPdmKPdm");
    keyrows::ShowFolderKeyGroup(tree, keyrows::Group::Months, true, layout);
    EXPECT_EQ(state(), "KPdMKPdMKPdM");
}

} // namespace
