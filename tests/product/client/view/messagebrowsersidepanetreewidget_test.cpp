// The message browser's folder pane: which folders it shows, what a click
// and the window's commands tell the window, and that nothing but a click
// changes the folder it names.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QSignalSpy>
#include <QTest>

#include "itemtype.h"
#include "messagebrowsersidepanetreewidget.h"
#include "registry.h"

namespace {

namespace bd = brel::data;

// Id the fixture gives the user's root message folder. Folders whose parent id equals it belong
// directly under the pane's root item, and the command tests expect it as the id emitted for the
// root.
constexpr int RootFolderId = 101;

// Sets only the id, parent id and name. Every other field keeps its protobuf default, so a test
// that checks another field, such as the description, must set it itself.
bd::MessageFolder Folder(int id, int parent, const char* name)
{
    bd::MessageFolder folder;
    folder.set_message_folder_id(id);
    folder.set_message_folder_parent_id(parent);
    folder.set_message_folder_name(name);
    return folder;
}

// Reads column 0 of the root item's direct children in the order the pane holds them. Deeper items
// are not visited, so a folder nested under another never shows up in the result.
QStringList FolderTexts(const MessageBrowserSidePaneTreeWidget& pane)
{
    QStringList texts;
    for (int i = 0; i < pane.rootItem()->childCount(); ++i)
        texts.append(pane.rootItem()->child(i)->text(0));
    return texts;
}

// The user goes into the process-wide Registry before the pane is built. The root item's record
// carries that user's ids and root folder id, as the first test checks. Building the pane first
// would leave it without them.
class FolderPane : public ::testing::Test {
protected:
    // With withRootFolder false, the user's root folder id stays at its protobuf default. The
    // derived fixture uses this to see which parent ids the pane still takes as "in the root".
    explicit FolderPane(bool withRootFolder = true)
    {
        bd::User user;
        user.set_user_id(1);
        if (withRootFolder)
            user.set_user_message_folder_id(RootFolderId);
        // The Registry is one ACE singleton for the whole test process. Each test therefore sets
        // the user afresh here, and the destructor clears it again.
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
        m_pane = std::make_unique<MessageBrowserSidePaneTreeWidget>();
        m_pane->resize(300, 300);
    }

    // Clearing the singleton keeps one test's user from reaching the next fixture's pane.
    ~FolderPane() override { ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear(); }

    // Searches every level for an exact text match and returns the first hit, or null when nothing
    // matches. With duplicate names it returns only the first row the search meets.
    QTreeWidgetItem* folderItem(const char* name) const
    {
        const auto found = m_pane->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // Clicks the viewport at the centre of the item's visual rectangle. The item must be laid out
    // inside the viewport. The constructor's 300 by 300 size leaves room for the few rows these
    // tests add.
    void click(QTreeWidgetItem* item)
    {
        QTest::mouseClick(m_pane->viewport(), Qt::LeftButton, {}, m_pane->visualItemRect(item).center());
    }

    std::unique_ptr<MessageBrowserSidePaneTreeWidget> m_pane;
};

// The pane holds exactly one top-level item, typed MessagesItem. Its stored folder record carries
// the registry user's id and root folder id, plus the fixed description. The header is hidden and
// sorting is off, so rows keep the order they were added in.
TEST_F(FolderPane, RootStandsForTheUsersRootMessageFolder)
{
    QTreeWidgetItem* root = m_pane->rootItem();
    ASSERT_EQ(m_pane->topLevelItemCount(), 1);
    EXPECT_EQ(m_pane->topLevelItem(0), root);
    EXPECT_EQ(root->type(), MessagesItem);
    EXPECT_EQ(root->text(0), QStringLiteral("Messages"));
    const auto record = utils::GetItemRecord<bd::MessageFolder>(*root, 0, MessageFolderItemRole);
    EXPECT_EQ(record.message_folder_id(), RootFolderId);
    EXPECT_EQ(record.message_folder_user_id(), 1);
    EXPECT_EQ(record.message_folder_description(), "Root Message Folder");
    EXPECT_TRUE(m_pane->isHeaderHidden());
    EXPECT_FALSE(m_pane->isSortingEnabled());
}

// Worked through: "Zeta" (parent 101) is shown; "Nested" (parent 103) is not, since only the
// root's direct children are added; "Parentless" (parent 0) is not, because the root id is 101;
// "Archive" comes after "Zeta" despite sorting first by name.
TEST_F(FolderPane, ShowsOnlyFoldersDirectlyInTheRootInArrivalOrder)
{
    m_pane->addMessageFolderItem(Folder(103, RootFolderId, "Zeta"));
    m_pane->addMessageFolderItem(Folder(104, 103, "Nested"));
    m_pane->addMessageFolderItem(Folder(105, 0, "Parentless"));
    m_pane->addMessageFolderItem(Folder(102, RootFolderId, "Archive"));
    EXPECT_EQ(FolderTexts(*m_pane), (QStringList{QStringLiteral("Zeta"), QStringLiteral("Archive")}));
    EXPECT_EQ(m_pane->rootItem()->child(0)->type(), MessageFolderItem);
}

// Same fixture, but the user has no root folder id set.
class FolderPaneWithoutRootFolder : public FolderPane {
protected:
    FolderPaneWithoutRootFolder() : FolderPane(false) {}
};

// Without a root folder id, a folder with parent 0 is listed. A folder naming 101, which this user
// no longer has, is not.
TEST_F(FolderPaneWithoutRootFolder, FolderWithParentZeroCountsAsInTheRoot)
{
    m_pane->addMessageFolderItem(Folder(105, 0, "Parentless"));
    m_pane->addMessageFolderItem(Folder(103, RootFolderId, "Elsewhere"));
    EXPECT_EQ(FolderTexts(*m_pane), QStringList{QStringLiteral("Parentless")});
}

// Adding id 102 twice gives two rows. The update with id 102 changes only the first row, both its
// text and its whole stored record, since the new description is read back. An update for unknown
// id 999 changes no row.
TEST_F(FolderPane, SameFolderTwiceIsShownTwiceAndAnUpdateRenamesTheFirst)
{
    m_pane->addMessageFolderItem(Folder(102, RootFolderId, "Archive"));
    m_pane->addMessageFolderItem(Folder(102, RootFolderId, "Archive"));
    m_pane->addMessageFolderItem(Folder(103, RootFolderId, "Other"));
    bd::MessageFolder renamed = Folder(102, RootFolderId, "Old mail");
    renamed.set_message_folder_description("kept");
    m_pane->updateMessageFolderItem(renamed);
    m_pane->updateMessageFolderItem(Folder(999, RootFolderId, "Nobody"));
    EXPECT_EQ(FolderTexts(*m_pane),
              (QStringList{QStringLiteral("Old mail"), QStringLiteral("Archive"), QStringLiteral("Other")}));
    EXPECT_EQ(utils::GetItemRecord<bd::MessageFolder>(*m_pane->rootItem()->child(0), 0, MessageFolderItemRole)
                  .message_folder_description(),
              "kept");
}

// Removing an unknown id leaves the current item alone. Removing the current folder moves currency
// to the root without emitting either selection signal, so the window is not told to list
// anything. resetPane then drops every folder but keeps the root item.
TEST_F(FolderPane, RemovingTheCurrentFolderMakesTheRootCurrentWithoutAClickSignal)
{
    m_pane->addMessageFolderItem(Folder(102, RootFolderId, "Archive"));
    m_pane->addMessageFolderItem(Folder(103, RootFolderId, "Other"));
    m_pane->showPane();
    m_pane->setCurrentItem(folderItem("Archive"));
    QSignalSpy root(m_pane.get(), &MessageBrowserSidePaneTreeWidget::messagesSelected);
    QSignalSpy folder(m_pane.get(), &MessageBrowserSidePaneTreeWidget::messageFolderItemSelected);

    m_pane->removeMessageFolderItem(999);
    EXPECT_EQ(m_pane->currentItem(), folderItem("Archive"));
    m_pane->removeMessageFolderItem(102);
    EXPECT_EQ(FolderTexts(*m_pane), QStringList{QStringLiteral("Other")});
    EXPECT_EQ(m_pane->currentItem(), m_pane->rootItem());
    EXPECT_EQ(root.count(), 0);
    EXPECT_EQ(folder.count(), 0);

    m_pane->resetPane();
    EXPECT_EQ(m_pane->rootItem()->childCount(), 0);
    EXPECT_EQ(m_pane->topLevelItemCount(), 1);
}

// A click on a folder emits messageFolderItemSelected carrying that folder's record. A click on
// the root emits messagesSelected. Each click emits exactly one signal.
TEST_F(FolderPane, ClickTellsTheWindowWhichMessagesToList)
{
    m_pane->addMessageFolderItem(Folder(102, RootFolderId, "Archive"));
    m_pane->showPane();
    m_pane->show();
    QSignalSpy root(m_pane.get(), &MessageBrowserSidePaneTreeWidget::messagesSelected);
    QSignalSpy folder(m_pane.get(), &MessageBrowserSidePaneTreeWidget::messageFolderItemSelected);

    click(folderItem("Archive"));
    ASSERT_EQ(folder.count(), 1);
    EXPECT_EQ(folder.front().at(0).value<bd::MessageFolder>().message_folder_id(), 102);
    click(m_pane->rootItem());
    EXPECT_EQ(root.count(), 1);

    // The root is collapsed first so that the null click's re-expansion can be seen. The signal
    // total staying at 2 shows that a null item emits nothing.
    m_pane->rootItem()->setExpanded(false);
    m_pane->itemClicked(nullptr);
    EXPECT_TRUE(m_pane->rootItem()->isExpanded());
    EXPECT_EQ(root.count() + folder.count(), 2);
}

// Which item is selected before a command runs, and which of the pane's four commands is then
// called.
enum class Selected { Nothing, Root, Folder };
enum class Command { NewMessage, NewMessageFolder, EditMessageFolder, DeleteMessageFolder };

// One row of the command table: the case name, the selection, the command, and the id the single
// emitted signal must carry.
struct CommandCase {
    const char* name;
    Selected selected;
    Command command;
    // For new-message and new-folder commands this id is the one the int signal carries. For edit
    // and delete it is the message_folder_id of the record the signal carries.
    int emittedId;  // 0: nothing emitted
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class FolderCommand : public FolderPane, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(FolderCommand, ActsOnlyOnASelectionItCanActOn)
{
    m_pane->addMessageFolderItem(Folder(102, RootFolderId, "Archive"));
    m_pane->showPane();
    // Clears any selection showPane may have made, so that the Nothing case really starts with no
    // item selected.
    m_pane->clearSelection();
    if (GetParam().selected == Selected::Root)
        m_pane->rootItem()->setSelected(true);
    if (GetParam().selected == Selected::Folder)
        folderItem("Archive")->setSelected(true);

    // qOverload picks the signal overloads that carry an argument. The calls below use the
    // argument-less overloads as commands, and without it the pointer-to-member would be
    // ambiguous.
    QSignalSpy newMessage(m_pane.get(), qOverload<int>(&MessageBrowserSidePaneTreeWidget::newMessage));
    QSignalSpy newFolder(m_pane.get(), qOverload<int>(&MessageBrowserSidePaneTreeWidget::newMessageFolder));
    QSignalSpy edit(m_pane.get(),
                    qOverload<const bd::MessageFolder&>(&MessageBrowserSidePaneTreeWidget::editMessageFolder));
    QSignalSpy remove(m_pane.get(),
                      qOverload<const bd::MessageFolder&>(&MessageBrowserSidePaneTreeWidget::deleteMessageFolder));
    // Points at the spy of the command actually called, so that the emitted value is read from the
    // right signal.
    QSignalSpy* spy = nullptr;
    switch (GetParam().command) {
    case Command::NewMessage: m_pane->newMessage(); spy = &newMessage; break;
    case Command::NewMessageFolder: m_pane->newMessageFolder(); spy = &newFolder; break;
    case Command::EditMessageFolder: m_pane->editMessageFolder(); spy = &edit; break;
    case Command::DeleteMessageFolder: m_pane->deleteMessageFolder(); spy = &remove; break;
    }
    // The sum across all four spies must be exactly one or zero. This shows a command never emits
    // another command's signal as well as, or instead of, its own.
    EXPECT_EQ(newMessage.count() + newFolder.count() + edit.count() + remove.count(), GetParam().emittedId ? 1 : 0);
    if (GetParam().emittedId != 0) {
        ASSERT_EQ(spy->count(), 1);
        const QVariant value = spy->front().at(0);
        // New-message and new-folder signals carry a plain int. Edit and delete carry a folder
        // record. Both are reduced to an id before comparing.
        const int id = value.metaType() == QMetaType::fromType<int>()
                           ? value.toInt()
                           : value.value<bd::MessageFolder>().message_folder_id();
        EXPECT_EQ(id, GetParam().emittedId);
    }
}

// Traced: NewFolderAlwaysInRoot has folder 102 selected, yet it expects 101, since a new folder is
// placed under the root whatever is selected. EditRootRefused and DeleteRootRefused emit nothing,
// and so do the other commands with no selection, except new folder.
INSTANTIATE_TEST_SUITE_P(
    Selections, FolderCommand,
    ::testing::Values(CommandCase{"NewMessageInRoot", Selected::Root, Command::NewMessage, RootFolderId},
                      CommandCase{"NewMessageInFolder", Selected::Folder, Command::NewMessage, 102},
                      CommandCase{"NewMessageWithoutSelection", Selected::Nothing, Command::NewMessage, 0},
                      CommandCase{"NewFolderAlwaysInRoot", Selected::Folder, Command::NewMessageFolder, RootFolderId},
                      CommandCase{"NewFolderWithoutSelection", Selected::Nothing, Command::NewMessageFolder,
                                  RootFolderId},
                      CommandCase{"EditFolder", Selected::Folder, Command::EditMessageFolder, 102},
                      CommandCase{"EditRootRefused", Selected::Root, Command::EditMessageFolder, 0},
                      CommandCase{"DeleteFolder", Selected::Folder, Command::DeleteMessageFolder, 102},
                      CommandCase{"DeleteRootRefused", Selected::Root, Command::DeleteMessageFolder, 0},
                      CommandCase{"DeleteWithoutSelection", Selected::Nothing, Command::DeleteMessageFolder, 0}),
    [](const ::testing::TestParamInfo<CommandCase>& c) { return std::string(c.param.name); });

// Listing asks the server: the arrows only move, Enter or Space lists what
// they reached, as a click does.
TEST_F(FolderPane, ArrowKeysMoveWithoutListingAndEnterListsTheCurrentFolder)
{
    m_pane->addMessageFolderItem(Folder(102, RootFolderId, "Archive"));
    m_pane->showPane();
    m_pane->show();
    m_pane->setFocus();
    QSignalSpy root(m_pane.get(), &MessageBrowserSidePaneTreeWidget::messagesSelected);
    QSignalSpy folder(m_pane.get(), &MessageBrowserSidePaneTreeWidget::messageFolderItemSelected);
    // Down moves from the root onto "Archive" and makes it current, yet it emits neither selection
    // signal.
    QTest::keyClick(m_pane.get(), Qt::Key_Down);
    EXPECT_EQ(m_pane->currentItem(), folderItem("Archive"));
    EXPECT_EQ(root.count() + folder.count(), 0);

    // Return lists the current item, here the folder, by emitting its record as a click would.
    QTest::keyClick(m_pane.get(), Qt::Key_Return);
    ASSERT_EQ(folder.count(), 1);
    EXPECT_EQ(folder.front().at(0).value<bd::MessageFolder>().message_folder_id(), 102);
    // Back on the root, Space emits messagesSelected once. The folder count stays at 1, so Space
    // lists only the root.
    QTest::keyClick(m_pane.get(), Qt::Key_Up);
    QTest::keyClick(m_pane.get(), Qt::Key_Space);
    EXPECT_EQ(root.count(), 1);
    EXPECT_EQ(folder.count(), 1);
}

} // namespace
