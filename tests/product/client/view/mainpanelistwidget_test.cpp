// The browser's main pane: how each kind of record looks, how keys show their
// conditions, how adds, updates and removals find their items, and the
// context menu of each kind.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include "clock.h"
#include "documentbrowserview.h"
#include "itemtype.h"
#include "mainpanelistwidget.h"
#include "opcode.h"
#include "scopedtz.h"
#include "sidepanelistwidget.h"
#include "utils.h"

namespace {

namespace bd = brel::data;

// All twenty low bits set; the cases clear a single bit from it to switch a key off.
constexpr unsigned Unrestricted = 0xfffff;
// Later than the pinned clock, so keys with it never expire; Past is earlier, so keys with it are
// expired.
constexpr char Never[] = "9999-12-31 00:00:00";
constexpr char Past[] = "2020-01-01 00:00:00";

// QIcon has no equality, so the rendered 32-pixel images are compared; a null icon never matches.
bool SameIcon(const QIcon& icon, const char* path)
{
    return !icon.isNull() && icon.pixmap(32).toImage() == QIcon(QString::fromLatin1(path)).pixmap(32).toImage();
}

// The defaults describe a usable key: every active bit set, never expiring, permissions 0x41, no
// properties. Cases override one field with designated initialisers; 0x40 alone is what the tests
// expect to give "View Permission Denied".
struct KeySpec {
    unsigned active = Unrestricted;
    const char* expiration = Never;
    unsigned permissions = 0x41;
    unsigned properties = 0;
};

// Both window ends are midnight, and keys built this way are still expected usable at the pinned
// noon.
void Describe(bd::SecurityDescriptor& d, const KeySpec& spec)
{
    d.set_active(spec.active);
    d.set_active_from("00:00:00");
    d.set_active_to("00:00:00");
    d.set_expiration_date(spec.expiration);
    d.set_permissions(spec.permissions);
}

// Properties go on the key itself, not its descriptor; the tests expect 1 to make the item bold.
bd::FolderKey FolderKey(int folderId, const char* name, const KeySpec& spec = {})
{
    bd::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(folderId);
    key.mutable_folder_key_folder()->set_folder_name(name);
    key.set_folder_key_properties(spec.properties);
    Describe(*key.mutable_folder_key_security_descriptor(), spec);
    return key;
}

bd::DocumentKey DocumentKey(int documentId, const char* name, const KeySpec& spec = {})
{
    bd::DocumentKey key;
    key.mutable_document_key_document()->set_document_id(documentId);
    key.mutable_document_key_document()->set_document_name(name);
    key.set_document_key_properties(spec.properties);
    Describe(*key.mutable_document_key_security_descriptor(), spec);
    return key;
}

// Parent 0 by default; the removal tests set parents to tell a folder's contents from its
// siblings.
bd::Folder Folder(int id, const char* name, const char* description = "", int parent = 0)
{
    bd::Folder folder;
    folder.set_folder_id(id);
    folder.set_folder_name(name);
    folder.set_folder_description(description);
    folder.set_folder_parent_id(parent);
    return folder;
}

// Folder 0 by default; removal and rename tests give a real folder id to check it survives
// updates.
bd::Document Document(int id, const char* name, const char* description = "", int folder = 0)
{
    bd::Document document;
    document.set_document_id(id);
    document.set_document_name(name);
    document.set_document_description(description);
    document.set_document_folder_id(folder);
    return document;
}

// Keys are judged against a pinned Tuesday in January at noon, UTC.
class MainPane : public ::testing::Test {
protected:
    ScopedTz zone{"UTC"};
    utils::Clock::Pin now{boost::posix_time::time_from_string("2026-01-13 12:00:00")};
    MainPaneListWidget pane;
};

// Plain records are also checkable and draggable.
constexpr Qt::ItemFlags DefaultFlags =
    Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
// Usable keys are only selectable and enabled; unusable keys are expected to have no flags at all.
constexpr Qt::ItemFlags UsableKeyFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

struct LookCase {
    const char* what;
    std::function<void(MainPaneListWidget&)> add;
    int type;
    const char* text;
    const char* icon;
    const char* toolTip;
    bool bold;
    Qt::ItemFlags flags;
};

// Lets gtest name a failing case by its description instead of dumping the struct.
void PrintTo(const LookCase& c, std::ostream* out)
{
    *out << c.what;
}

class ItemLook : public MainPane, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ItemLook, ShowsTheRecordAsItsKindAndConditionsSay)
{
    const LookCase& c = GetParam();
    // Each case starts from an empty pane and adds exactly one record.
    c.add(pane);
    ASSERT_EQ(pane.count(), 1);
    const QListWidgetItem* item = pane.item(0);
    EXPECT_EQ(item->type(), c.type);
    EXPECT_EQ(item->text().toStdString(), c.text);
    EXPECT_TRUE(SameIcon(item->icon(), c.icon));
    EXPECT_EQ(item->toolTip().toStdString(), c.toolTip);
    EXPECT_EQ(item->font().bold(), c.bold);
    EXPECT_EQ(item->flags(), c.flags);
}

// Shown as last name, comma, first name: "Doe, Jane".
bd::User Jane()
{
    bd::User user;
    user.set_user_id(7);
    user.set_user_last_name("Doe");
    user.set_user_first_name("Jane");
    return user;
}

bd::GroupKey Writers()
{
    bd::GroupKey key;
    key.mutable_group_key_group()->set_group_id(9);
    key.mutable_group_key_group()->set_group_name("Writers");
    return key;
}

// The user without names shows ", ", so the separator stays even with both names empty. A key
// lacking view permission is neither bold nor usable although properties is 1, so the denial
// outweighs emphasis. Clearing bit 0x2 makes a key inactive at the pinned January date; clearing
// bit 1 switches it off whatever the date.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ItemLook,
    ::testing::Values(
        LookCase{"folder", [](auto& p) { p.addFolderItem(Folder(1, "Projects", "Current work")); }, FolderItem,
                 "Projects", ":icons/32x32/folder.png", "Current work", false, DefaultFlags},
        LookCase{"document", [](auto& p) { p.addDocumentItem(Document(2, "Plan", "The plan")); }, DocumentItem,
                 "Plan", ":icons/32x32/document_empty.png", "The plan", false, DefaultFlags},
        LookCase{"user", [](auto& p) { p.addUserItem(Jane()); }, UserItem, "Doe, Jane", ":icons/32x32/user.png",
                 "", false, DefaultFlags},
        LookCase{"user without names", [](auto& p) { p.addUserItem(bd::User()); }, UserItem, ", ",
                 ":icons/32x32/user.png", "", false, DefaultFlags},
        LookCase{"group key", [](auto& p) { p.addGroupKeyItem(Writers()); }, GroupKeyItem, "Writers",
                 ":icons/32x32/users.png", "", false, DefaultFlags},
        LookCase{"usable folder key", [](auto& p) { p.addFolderKeyItem(FolderKey(3, "Shared")); }, FolderKeyItem,
                 "Shared", ":icons/32x32/folder_lock.png", "", false, UsableKeyFlags},
        LookCase{"emphasised folder key",
                 [](auto& p) { p.addFolderKeyItem(FolderKey(3, "Shared", {.properties = 1})); }, FolderKeyItem,
                 "Shared", ":icons/32x32/folder_lock.png", "", true, UsableKeyFlags},
        LookCase{"folder key without view permission",
                 [](auto& p) { p.addFolderKeyItem(FolderKey(3, "Shared", {.permissions = 0x40, .properties = 1})); },
                 FolderKeyItem, "Shared", ":icons/32x32/folder_lock.png", "View Permission Denied", false,
                 Qt::NoItemFlags},
        LookCase{"folder key off this month",
                 [](auto& p) { p.addFolderKeyItem(FolderKey(3, "Shared", {.active = Unrestricted & ~0x2U})); },
                 FolderKeyItem, "Shared", ":icons/32x32/folder_lock.png", "Key Inactive", false, Qt::NoItemFlags},
        LookCase{"usable document key", [](auto& p) { p.addDocumentKeyItem(DocumentKey(4, "Notes")); },
                 DocumentKeyItem, "Notes", ":icons/32x32/document_empty_lock.png", "", false, UsableKeyFlags},
        LookCase{"emphasised document key",
                 [](auto& p) { p.addDocumentKeyItem(DocumentKey(4, "Notes", {.properties = 1})); }, DocumentKeyItem,
                 "Notes", ":icons/32x32/document_empty_lock.png", "", true, UsableKeyFlags},
        LookCase{"document key switched off",
                 [](auto& p) { p.addDocumentKeyItem(DocumentKey(4, "Notes", {.active = Unrestricted & ~1U})); },
                 DocumentKeyItem, "Notes", ":icons/32x32/document_empty_lock.png", "Key Inactive", false,
                 Qt::NoItemFlags}));

// Expired keys are never added, and adding an expired version of a listed key removes its item, so
// an add doubles as an update by identity.
TEST_F(MainPane, ExpiredKeysAreNeverListedAndVanishWhenAddedAgain)
{
    pane.addDocumentKeyItem(DocumentKey(4, "Notes", {.expiration = Past}));
    pane.addFolderKeyItem(FolderKey(3, "Shared", {.expiration = Past}));
    EXPECT_EQ(pane.count(), 0);
    pane.addFolderKeyItem(FolderKey(3, "Shared"));
    pane.addDocumentKeyItem(DocumentKey(4, "Notes"));
    ASSERT_EQ(pane.count(), 2);
    pane.addFolderKeyItem(FolderKey(3, "Shared", {.expiration = Past}));
    pane.addDocumentKeyItem(DocumentKey(4, "Notes", {.expiration = Past}));
    EXPECT_EQ(pane.count(), 0);
}

// The second add with the same id drops the bold but leaves both text and stored record from the
// first add, properties 1 included.
TEST_F(MainPane, RefreshedKeyLosesEmphasisButKeepsItsFirstRecord)
{
    pane.addDocumentKeyItem(DocumentKey(4, "Notes", {.properties = 1}));
    pane.addDocumentKeyItem(DocumentKey(4, "Renamed"));
    ASSERT_EQ(pane.count(), 1);
    EXPECT_FALSE(pane.item(0)->font().bold());
    EXPECT_EQ(pane.item(0)->text(), QStringLiteral("Notes"));
    EXPECT_EQ(utils::GetItemRecord<bd::DocumentKey>(*pane.item(0), DocumentKeyItemRole).document_key_properties(), 1U);
}

// Active 0 gives the inactive tip; a later usable version must clear it and restore the usable
// flags, not just change flags.
TEST_F(MainPane, KeyUsableAgainDropsItsInactiveToolTip)
{
    pane.addFolderKeyItem(FolderKey(3, "Shared", {.active = 0}));
    ASSERT_EQ(pane.item(0)->toolTip(), QStringLiteral("Key Inactive"));
    pane.addFolderKeyItem(FolderKey(3, "Shared"));
    EXPECT_EQ(pane.item(0)->flags(), UsableKeyFlags);
    EXPECT_TRUE(pane.item(0)->toolTip().isEmpty());
}

// Permissions 0 turns the listed key grey with the denial tip and removes its bold.
TEST_F(MainPane, UsableKeyTurnsGreyWhenAddedAgainInactive)
{
    pane.addDocumentKeyItem(DocumentKey(4, "Notes", {.properties = 1}));
    pane.addDocumentKeyItem(DocumentKey(4, "Notes", {.permissions = 0}));
    EXPECT_EQ(pane.item(0)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(pane.item(0)->toolTip(), QStringLiteral("View Permission Denied"));
    EXPECT_FALSE(pane.item(0)->font().bold());
}

// Identity is kind plus id: folder 1 and document 1 both list, the second folder 1 is dropped and
// "A" stays, and two default documents share id 0 and give one empty row. Duplicate user and group
// key are dropped too, leaving five rows in arrival order.
TEST_F(MainPane, AddsOneItemPerKindAndIdentityInArrivalOrder)
{
    pane.addFolderItem(Folder(1, "A"));
    pane.addDocumentItem(Document(1, "B"));
    pane.addFolderItem(Folder(1, "A again"));
    pane.addDocumentItem(bd::Document());
    pane.addDocumentItem(bd::Document());
    pane.addUserItem(Jane());
    pane.addUserItem(Jane());
    pane.addGroupKeyItem(Writers());
    pane.addGroupKeyItem(Writers());
    std::vector<std::string> texts;
    for (int row = 0; row < pane.count(); ++row)
        texts.push_back(pane.item(row)->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "", "Doe, Jane", "Writers"}));
}

// A listing of thousands of rows must not decode a picture and keep a
// pixmap per row: the rows of a kind share one icon, in every pane.
TEST_F(MainPane, RowsOfAKindShareOneIconAcrossPanes)
{
    MainPaneListWidget other;
    for (MainPaneListWidget* list : {&pane, &other}) {
        for (int id = 1; id <= 2; ++id) {
            list->addFolderItem(Folder(id, "F"));
            list->addDocumentItem(Document(id, "D"));
            list->addFolderKeyItem(FolderKey(id, "FK"));
            list->addDocumentKeyItem(DocumentKey(id, "DK"));
        }
    }
    // Two ids of each of four kinds give eight rows per pane.
    ASSERT_EQ(pane.count(), 8);
    ASSERT_EQ(other.count(), 8);
    std::map<int, std::set<qint64>> keysByKind;
    for (const MainPaneListWidget* list : {&pane, &other}) {
        for (int row = 0; row < list->count(); ++row)
            keysByKind[list->item(row)->type()].insert(list->item(row)->icon().cacheKey());
    }
    ASSERT_EQ(keysByKind.size(), 4U);
    std::set<qint64> kinds;
    for (const auto& [type, keys] : keysByKind) {
        EXPECT_EQ(keys.size(), 1U) << "kind " << type;
        kinds.insert(*keys.begin());
    }
    // Each kind has one key across both panes, and the four keys differ, so kinds do not share one
    // icon by mistake.
    EXPECT_EQ(kinds.size(), 4U);
}

TEST_F(MainPane, RenamedDocumentKeepsTheRestOfItsRecord)
{
    pane.addDocumentItem(Document(2, "Plan", "The plan", 110));
    bd::Document renamed;
    renamed.set_document_id(2);
    renamed.set_document_name("Schedule");
    // The update carries only id and name; the item's text follows the name, while description,
    // tool tip and folder id stay from the first record, so the stored record is merged rather
    // than replaced.
    pane.updateDocumentItem(renamed);
    const auto record = utils::GetItemRecord<bd::Document>(*pane.item(0), DocumentItemRole);
    EXPECT_EQ(pane.item(0)->text(), QStringLiteral("Schedule"));
    EXPECT_EQ(pane.item(0)->toolTip(), QStringLiteral("The plan"));
    EXPECT_EQ(record.document_name(), "Schedule");
    EXPECT_EQ(record.document_folder_id(), 110);
    EXPECT_EQ(record.document_description(), "The plan");
}

TEST_F(MainPane, RenameAndRedescribeChangeOneFieldAndAlwaysTellTheSidePane)
{
    QSignalSpy renamed(&pane, &MainPaneListWidget::renameFolderShortcutItem);
    QSignalSpy redescribed(&pane, &MainPaneListWidget::redescribeFolderShortcutItem);
    pane.addFolderItem(Folder(1, "Old", "Words", 100));
    bd::Folder change;
    change.set_folder_id(1);
    change.set_folder_name("New");
    // Each call changes only its own field, so the parent id 100 survives both.
    pane.renameFolderItem(change);
    change.set_folder_description("Other words");
    pane.redescribeFolderItem(change);
    change.set_folder_id(55);
    // Folder 55 is not listed, yet the rename still reaches the side pane: renamed counts 2 while
    // the item keeps "New".
    pane.renameFolderItem(change);
    const auto record = utils::GetItemRecord<bd::Folder>(*pane.item(0), FolderItemRole);
    EXPECT_EQ(pane.item(0)->text(), QStringLiteral("New"));
    EXPECT_EQ(pane.item(0)->toolTip(), QStringLiteral("Other words"));
    EXPECT_EQ(record.folder_parent_id(), 100);
    EXPECT_EQ(renamed.count(), 2);
    EXPECT_EQ(redescribed.count(), 1);
}

struct RemovalCase {
    const char* what;
    std::vector<std::string> remaining;
};

class FolderRemoval : public MainPane, public ::testing::WithParamInterface<RemovalCase> {};

// In the contents listing, removing 110 also removes the rows whose parent is 110; in the parent
// listing only 110's own row goes. Either way the folder key on 110 stays, and one side-pane
// removal is sent with id 110.
TEST_P(FolderRemoval, RemovesTheFolderAndWhatItHeldButNoKeys)
{
    QSignalSpy shortcut(&pane, &MainPaneListWidget::removeFolderShortcutItem);
    const std::string what = GetParam().what;
    if (what == "contents") {
        // The pane shows folder 110 itself.
        pane.addFolderItem(Folder(111, "Sub", "", 110));
        pane.addDocumentItem(Document(5, "Plan", "", 110));
    } else {
        // The pane shows 110's parent.
        pane.addFolderItem(Folder(110, "Projects", "", 100));
        pane.addFolderItem(Folder(120, "Archive", "", 100));
        pane.addDocumentItem(Document(6, "Welcome", "", 100));
    }
    pane.addFolderKeyItem(FolderKey(110, "Key on it"));
    pane.removeFolderItem(110);
    std::vector<std::string> texts;
    for (int row = 0; row < pane.count(); ++row)
        texts.push_back(pane.item(row)->text().toStdString());
    EXPECT_EQ(texts, GetParam().remaining);
    ASSERT_EQ(shortcut.count(), 1);
    EXPECT_EQ(shortcut.at(0).at(0).toInt(), 110);
}

INSTANTIATE_TEST_SUITE_P(Listings, FolderRemoval,
                         ::testing::Values(RemovalCase{"contents", {"Key on it"}},
                                           RemovalCase{"parent", {"Archive", "Welcome", "Key on it"}}));

TEST_F(MainPane, LookUpsFollowRemovalsAndClearing)
{
    pane.addDocumentItem(Document(1, "One"));
    pane.addDocumentItem(Document(2, "Two"));
    // Removing an id already gone is expected to change nothing.
    pane.removeDocumentItem(1);
    pane.removeDocumentItem(1);
    ASSERT_EQ(pane.count(), 1);
    pane.addDocumentItem(Document(1, "One again"));
    EXPECT_EQ(pane.count(), 2);
    // Removing "Two" behind the pane's back must not leave a stale lookup: re-adding id 2 appends
    // a new row at the end.
    delete pane.takeItem(0);
    pane.addDocumentItem(Document(2, "Two again"));
    EXPECT_EQ(pane.item(pane.count() - 1)->text(), QStringLiteral("Two again"));
    pane.clear();
    // Clearing the list also empties the lookups.
    EXPECT_EQ(pane.findItem(DocumentItem, 2), nullptr);
    pane.addDocumentItem(Document(2, "Two", "", 9));
    pane.addFolderKeyItem(FolderKey(3, "Shared"));
    // Folder 8 is neither listed nor the parent of what is listed, so both rows stay.
    pane.removeFolderItem(8);
    EXPECT_EQ(pane.count(), 2);
    pane.updateDocumentItem(Document(2, "Renamed"));
    EXPECT_EQ(pane.findItem(DocumentItem, 2)->text(), QStringLiteral("Renamed"));
}

TEST_F(MainPane, UpdateOfAnUnlistedDocumentKeyChangesNothing)
{
    pane.addDocumentKeyItem(DocumentKey(4, "Notes", {.properties = 1}));
    // Id 5 is not listed, so nothing changes and no item is added; only id 4's update clears the
    // bold and sets usable flags.
    pane.updateDocumentKeyItem(DocumentKey(5, "Other"));
    EXPECT_TRUE(pane.item(0)->font().bold());
    pane.updateDocumentKeyItem(DocumentKey(4, "Notes"));
    EXPECT_FALSE(pane.item(0)->font().bold());
    EXPECT_EQ(pane.item(0)->flags(), UsableKeyFlags);
}

TEST_F(MainPane, OpeningAFolderAddsItsShortcutFirst)
{
    std::vector<std::string> order;
    // Recording the order of signals shows that opening a folder sends its shortcut before the
    // open, and opening a document sends neither.
    QObject::connect(&pane, &MainPaneListWidget::addFolderShortcutItem, [&] { order.emplace_back("shortcut"); });
    QObject::connect(&pane, &MainPaneListWidget::openFolder, [&] { order.emplace_back("open"); });
    QObject::connect(&pane, &MainPaneListWidget::openDocument, [&] { order.emplace_back("document"); });
    pane.addFolderItem(Folder(1, "A"));
    pane.addDocumentItem(Document(2, "B"));
    pane.openItem(pane.item(0));
    pane.openItem(pane.item(1));
    EXPECT_EQ(order, (std::vector<std::string>{"shortcut", "open", "document"}));
}

// The entries of a menu: object-free text for actions, "-" for separators,
// with the data value each action carries.
struct MenuEntry {
    std::string text;
    int data;
    bool operator==(const MenuEntry&) const = default;
};

void PrintTo(const MenuEntry& e, std::ostream* out)
{
    *out << e.text << "/" << e.data;
}

// The zero-delay shot can only fire during sendEvent if the pane runs its menu in a nested event
// loop; it then reads the active popup's actions and closes the menu so that loop ends.
std::vector<MenuEntry> ShowMenu(MainPaneListWidget& pane)
{
    std::vector<MenuEntry> entries;
    bool shown = false;
    // Goes with this call: when no menu opens, a pending shot would fire into
    // a later test's event loop and write to this frame after it is gone.
    QTimer chooser;
    chooser.setSingleShot(true);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        shown = true;
        for (const QAction* action : menu->actions())
            entries.push_back(action->isSeparator() ? MenuEntry{"-", 0}
                                                    : MenuEntry{utils::WithoutMnemonic(action->text()).toStdString(),
                                                                action->data().toInt()});
        menu->close();
    });
    chooser.start(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), pane.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(pane.viewport(), &event);
    // This sentinel keeps "no menu opened" apart from "a menu with no entries".
    if (!shown)
        return {{"no menu", 0}};
    return entries;
}

struct MenuCase {
    const char* what;
    std::function<void(MainPaneListWidget&)> add;
    std::vector<MenuEntry> entries;
};

void PrintTo(const MenuCase& c, std::ostream* out)
{
    *out << c.what;
}

class ContextMenu : public MainPane, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ContextMenu, OffersWhatTheSelectedKindAllows)
{
    // Shown so the viewport maps to global coordinates and a popup can become active.
    pane.show();
    GetParam().add(pane);
    // Selects the one added item; in the "nothing selected" case the pane is empty and no menu
    // opens.
    pane.setCurrentRow(0);
    EXPECT_EQ(ShowMenu(pane), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ContextMenu,
    ::testing::Values(
        MenuCase{"folder",
                 [](auto& p) { p.addFolderItem(Folder(1, "A")); },
                 {{"Open", common::OpenFolder},
                  {"-", 0},
                  {"Delete", common::DeleteFolder},
                  {"-", 0},
                  {"Rename", common::RenameFolder},
                  {"Redescribe", common::RedescribeFolder},
                  {"-", 0},
                  {"Open Keyring...", common::SelectFolderKey}}},
        MenuCase{"document",
                 [](auto& p) { p.addDocumentItem(Document(1, "A")); },
                 {{"Open", common::OpenDocumentAction},
                  {"-", 0},
                  {"Copy", common::CopyDocument},
                  {"-", 0},
                  {"Delete", common::DeleteDocument},
                  {"-", 0},
                  {"Rename", common::RenameDocument},
                  {"Redescribe", common::RedescribeDocument},
                  {"-", 0},
                  {"Open Keyring...", common::SelectDocumentKey}}},
        MenuCase{"folder key", [](auto& p) { p.addFolderKeyItem(FolderKey(3, "S")); }, {{"Open", common::OpenFolderKey}}},
        MenuCase{"document key",
                 [](auto& p) { p.addDocumentKeyItem(DocumentKey(3, "S")); },
                 {{"Open", common::OpenDocumentKeyAction}}},
        MenuCase{"group key", [](auto& p) { p.addGroupKeyItem(Writers()); }, {{"Open", common::OpenGroupKey}}},
        MenuCase{"user", [](auto& p) { p.addUserItem(Jane()); }, {{"Open", common::OpenUser}}},
        MenuCase{"nothing selected", [](auto&) {}, {{"no menu", 0}}}));

TEST_F(MainPane, KeyWithoutViewPermissionHasAnEmptyMenu)
{
    pane.show();
    // Usable (so selectable) although the view bit is off: the search bit
    // alone is no view permission for the menu.
    pane.addFolderKeyItem(FolderKey(3, "S"));
    // The record is swapped under the item after it was added usable, so the item stays selectable
    // while its stored permissions lack the view bit; the menu opens but is empty.
    auto key = FolderKey(3, "S", {.permissions = 0x40});
    utils::SetItemRecord(*pane.item(0), FolderKeyItemRole, key);
    pane.setCurrentRow(0);
    EXPECT_EQ(ShowMenu(pane), std::vector<MenuEntry>{});
}

TEST_F(MainPane, ChoosingAMenuEntryActsOnTheSelectedItem)
{
    pane.show();
    pane.addDocumentItem(Document(1, "A"));
    pane.setCurrentRow(0);
    QSignalSpy renamed(&pane, &MainPaneListWidget::renameDocument);
    // Runs inside the menu's loop, picks Rename and presses Return; the spy then shows
    // renameDocument carrying the selected document's record.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Rename")) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), pane.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(pane.viewport(), &event);
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).value<bd::Document>().document_id(), 1);
}

TEST(BrowserMenu, EmptySelectionOffersTheBrowsersPasteAndNewActions)
{
    DocumentBrowserView browser;
    browser.show();
    // The pane is found by object name inside the full browser, whose own actions feed the
    // empty-selection menu.
    auto* pane = browser.findChild<MainPaneListWidget*>(QStringLiteral("MainPane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(ShowMenu(*pane), (std::vector<MenuEntry>{{"no menu", 0}}));
    browser.newFolderAction()->setEnabled(true);
    browser.pasteItemAction()->setEnabled(true);
    // With the new-folder and paste actions enabled, the empty-selection menu lists them, with a
    // separator between and data 0.
    EXPECT_EQ(ShowMenu(*pane), (std::vector<MenuEntry>{{"Paste", 0}, {"-", 0}, {"Folder...", 0}}));
}

// A description holding markup, as another user may have typed it: as markup
// the tool tip would have the toolkit read the named file.
constexpr const char* Markup = "Sales <img src=\"/proc/self/pagemap\"> & <b>more</b>";

// What a user reads in a tool tip: the toolkit takes text that looks like
// markup for rich text.
QString ReadInToolTip(const QString& tip)
{
    // Text the heuristic takes for rich text is read back as rendered plain text, so a tip passed
    // on as raw markup would lose its tags and fail the comparison.
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

struct ToolTipCase {
    const char* way;
    std::function<const QListWidgetItem*(MainPaneListWidget&, SidePaneListWidget&)> show;
};

void PrintTo(const ToolTipCase& c, std::ostream* out)
{
    *out << c.way;
}

class DescriptionToolTip : public MainPane, public ::testing::WithParamInterface<ToolTipCase> {
protected:
    // A second widget, so side-pane cases can add shortcut items in the same fixture.
    SidePaneListWidget side;
};

TEST_P(DescriptionToolTip, ShowsADescriptionHoldingMarkupAsTyped)
{
    // Each way returns the item whose tip must read back as exactly the typed description.
    const QListWidgetItem* item = GetParam().show(pane, side);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ReadInToolTip(item->toolTip()), QString::fromUtf8(Markup));
}

// Covers the adding and the redescribing paths in both panes; the side pane appends, so its newest
// item is the last.
INSTANTIATE_TEST_SUITE_P(
    Ways, DescriptionToolTip,
    ::testing::Values(
        ToolTipCase{"main pane folder",
                    [](auto& main, auto&) {
                        main.addFolderItem(Folder(1, "Projects", Markup));
                        return main.item(0);
                    }},
        ToolTipCase{"main pane document",
                    [](auto& main, auto&) {
                        main.addDocumentItem(Document(2, "Plan", Markup));
                        return main.item(0);
                    }},
        ToolTipCase{"main pane document redescribed",
                    [](auto& main, auto&) {
                        main.addDocumentItem(Document(2, "Plan", "The plan"));
                        main.updateDocumentItem(Document(2, "Plan", Markup));
                        return main.item(0);
                    }},
        ToolTipCase{"main pane folder redescribed",
                    [](auto& main, auto&) {
                        main.addFolderItem(Folder(1, "Projects", "Current work"));
                        main.redescribeFolderItem(Folder(1, "Projects", Markup));
                        return main.item(0);
                    }},
        ToolTipCase{"side pane folder",
                    [](auto&, auto& side) {
                        side.addFolderShortcutItem(Folder(1, "Projects", Markup));
                        return side.item(side.count() - 1);
                    }},
        ToolTipCase{"side pane folder redescribed",
                    [](auto&, auto& side) {
                        side.addFolderShortcutItem(Folder(1, "Projects", "Current work"));
                        side.redescribeFolderShortcutItem(Folder(1, "Projects", Markup));
                        return side.item(side.count() - 1);
                    }}));

} // namespace
