// The message browser's steps of the window-replies target: its folders
// made, renamed and deleted, the root and a folder listed, a message
// clicked, moved, deleted, its boxes ticked and saved, a message made
// through its dialog and messages searched, each answered from the input.

#include <vector>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "createmessagedialog.h"
#include "itemtype.h"
#include "messagebrowsermainpanetreewidget.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messagebrowserview.h"
#include "messagesearchdialog.h"
#include "windowsteps.h"

namespace windowsteps {

namespace {

// Takes the first side pane tree that findChild finds under the browser; the helpers below
// dereference it without a check, so each browser is expected to hold one.
MessageBrowserSidePaneTreeWidget* Folders(MessageBrowserView* browser)
{
    return browser->findChild<MessageBrowserSidePaneTreeWidget*>();
}

MessageBrowserMainPaneTreeWidget* Messages(MessageBrowserView* browser)
{
    return browser->findChild<MessageBrowserMainPaneTreeWidget*>();
}

// A click on a row, as the mouse gives it: current first, then the signal.
void Click(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    // A missing row makes the click a no-op, so a Pick that found nothing never reaches the tree.
    if (item == nullptr)
        return;
    tree->setCurrentItem(item);
    emit tree->itemClicked(item, column);
}

// The root and the folders under it, the root first.
std::vector<QTreeWidgetItem*> FolderRows(MessageBrowserView* browser)
{
    // The root can be null before the pane has listed anything, and then no rows come back at all.
    QTreeWidgetItem* root = Folders(browser)->rootItem();
    std::vector<QTreeWidgetItem*> rows;
    if (root == nullptr)
        return rows;
    rows.push_back(root);
    // Only the root's direct children are collected, so folders nested deeper are never offered to
    // a step.
    for (int i = 0; i < root->childCount(); ++i)
        rows.push_back(root->child(i));
    return rows;
}

std::vector<QTreeWidgetItem*> MessageRows(MessageBrowserView* browser)
{
    std::vector<QTreeWidgetItem*> rows;
    QTreeWidget* list = Messages(browser);
    // Only top-level rows count as messages; the permission rows under a message are children and
    // stay out of the list.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(list->topLevelItem(i));
    return rows;
}

int FolderIdOf(const QTreeWidgetItem* item)
{
    // Returns 0 for a null item or for any row whose data at this role is not a MessageFolder
    // record; MoveMessage treats 0 as having no target.
    if (item == nullptr || item->data(0, MessageFolderItemRole).metaType() !=
                               QMetaType::fromType<brel::data::MessageFolder>())
        return 0;
    return utils::GetItemRecord<brel::data::MessageFolder>(*item, 0, MessageFolderItemRole).message_folder_id();
}

// Reverses one permission box of a message row, as a click on it does.
void Tick(MessageBrowserView* browser, QTreeWidgetItem* message, unsigned place)
{
    // Assumes a message row's first child is its permissions group, with one box per child of that
    // group.
    if (message == nullptr || message->childCount() == 0)
        return;
    message->setExpanded(true);
    QTreeWidgetItem* permissions = message->child(0);
    if (permissions->childCount() == 0)
        return;
    permissions->setExpanded(true);
    // The box is chosen modulo the group's size: with 3 boxes, a place of 7 picks the box at index
    // 1.
    QTreeWidgetItem* box = permissions->child(static_cast<int>(place % static_cast<unsigned>(permissions->childCount())));
    // The state is reversed before the click signal, so whatever answers the click already sees
    // the new state.
    box->setCheckState(0, box->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    Click(Messages(browser), box, 0);
}

}  // namespace

void RunMessageBrowser(harness::WindowHarness& client, unsigned step, unsigned choice)
{
    // The order of these names fixes which step number runs which action, so reordering them
    // changes what every stored input does.
    enum : unsigned {
        Another, SelectFolder, ClickMessage, NewFolder, RenameFolder, DeleteFolder, MoveMessage, DeleteMessage,
        TickBox, Save, SaveAll, NewMessage, Search, Refresh, ViewPermissions, OpenMessage
    };
    utils::ScriptedPrompter& prompter = client.prompter();
    // Another opens a further browser window and clicks one of its folder rows, so there can be
    // more than one browser to act on.
    if (step == Another) {
        client.trigger("MessageBrowser");
        if (auto* opened = Latest<MessageBrowserView>(client))
            Click(Folders(opened), Pick(FolderRows(opened), choice), 0);
        return;
    }
    MessageBrowserView* browser = OpenedOrLatest<MessageBrowserView>(client, "MessageBrowser");
    if (browser == nullptr)
        return;
    // Picked once with the whole choice for the steps that need just one message; the steps that
    // need two picks split the bits themselves.
    QTreeWidgetItem* message = Pick(MessageRows(browser), choice);
    switch (step) {
    case SelectFolder:
        Click(Folders(browser), Pick(FolderRows(browser), choice), 0);
        return;
    case ClickMessage:
        Click(Messages(browser), message, 1);
        return;
    case NewFolder:
        prompter.texts.push_back(QStringLiteral("Folder %1").arg(choice));
        client.trigger("NewMessageFolder", browser);
        return;
    case RenameFolder:
        Click(Folders(browser), Pick(FolderRows(browser), choice), 0);
        prompter.texts.push_back(QStringLiteral("Renamed %1").arg(choice));
        client.trigger("EditMessageFolder", browser);
        return;
    case DeleteFolder:
        // Bit 0 answers the confirmation and the remaining bits pick the folder: a choice of 5
        // cancels and picks with 2.
        Click(Folders(browser), Pick(FolderRows(browser), choice >> 1U), 0);
        prompter.buttons.push_back((choice & 1U) != 0 ? QMessageBox::Cancel : QMessageBox::Ok);
        client.trigger("DeleteMessageFolder", browser);
        return;
    case MoveMessage: {
        // What a drop of a row of the list pane on a folder asks.
        QTreeWidgetItem* moved = Pick(MessageRows(browser), choice & 3U);
        const int target = FolderIdOf(Pick(FolderRows(browser), choice >> 2U));
        if (moved != nullptr && target != 0)
            emit Messages(browser)->moveMessage(browser->getMessage(moved), target);
        return;
    }
    case DeleteMessage:
        Click(Messages(browser), message, 1);
        // Always confirms, unlike DeleteFolder, which lets the input cancel.
        prompter.buttons.push_back(QMessageBox::Ok);
        client.trigger("DeleteMessage", browser);
        return;
    case TickBox:
        Tick(browser, Pick(MessageRows(browser), choice & 3U), choice >> 2U);
        return;
    case SaveAll:
        // Bit 0 answers the save-all question with No when set and with Yes when clear.
        prompter.buttons.push_back((choice & 1U) != 0 ? QMessageBox::No : QMessageBox::Yes);
        client.trigger("SaveAll", browser);
        return;
    case NewMessage:
        prompter.onDialog = [choice](QDialog& dialog) {
            auto* create = qobject_cast<CreateMessageDialog*>(&dialog);
            if (create == nullptr)
                return static_cast<int>(QDialog::Rejected);
            // Typed: the dialog follows the user's edits, not any text set.
            QLineEdit* subject = create->generalTab()->subjectLineEdit();
            subject->setText(QStringLiteral("Subject %1").arg(choice));
            emit subject->textEdited(subject->text());
            // The dialog is accepted only when its own OK button became enabled from the typed
            // subject; otherwise it is rejected as a user would cancel it.
            return static_cast<int>(create->okButton()->isEnabled() ? QDialog::Accepted : QDialog::Rejected);
        };
        client.trigger("NewMessage", browser);
        return;
    case Search:
        prompter.onDialog = [choice](QDialog& dialog) {
            auto* search = qobject_cast<MessageSearchDialog*>(&dialog);
            if (search == nullptr)
                return static_cast<int>(QDialog::Rejected);
            // The search runs on whatever the dialog's fields hold, and a search with no result
            // rows rejects the dialog.
            search->search();
            auto* results = search->findChild<QTableWidget*>(QStringLiteral("results"));
            if (results == nullptr || results->rowCount() == 0)
                return static_cast<int>(QDialog::Rejected);
            // The row is chosen modulo the result count, so any choice lands on an existing
            // result.
            results->selectRow(static_cast<int>(choice % static_cast<unsigned>(results->rowCount())));
            return static_cast<int>(QDialog::Accepted);
        };
        client.trigger("SearchMessages", browser);
        return;
    case Save:
    case Refresh:
    case ViewPermissions:
        // Save, Refresh and ViewPermissions each fire the window action of the same name.
        client.trigger(step == Save ? "Save" : step == Refresh ? "Refresh" : "ViewPermissions", browser);
        return;
    default:
        // Besides OpenMessage, the default case also runs for any step value outside the listed
        // cases; it opens the picked message by a double click on column 1.
        if (message != nullptr)
            emit Messages(browser)->itemDoubleClicked(message, 1);
        return;
    }
}

}  // namespace windowsteps
