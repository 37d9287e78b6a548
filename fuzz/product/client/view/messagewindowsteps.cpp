// The steps of the window-replies target in the message reader and the
// message editor: a received message opened from the browser, its filters,
// its answers and its attachments; an own message opened in the editor,
// its addressees chosen through the picker, saved, sent, discarded,
// filtered and exported, each answered from the input.

#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTreeWidget>

#include "messagebrowsermainpanetreewidget.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messagebrowserview.h"
#include "messageeditor.h"
#include "messageeditorview.h"
#include "messagereaderview.h"
#include "windowsteps.h"

namespace windowsteps {

namespace {

// Opens a message of the browser's list the way a user does, by a double
// click on its row: a received one in the reader, an own one in the editor.
void OpenFromBrowser(harness::WindowHarness& client, bool received, unsigned choice)
{
    MessageBrowserView* browser = OpenedOrLatest<MessageBrowserView>(client, "MessageBrowser");
    if (browser == nullptr)
        return;
    auto* list = browser->findChild<MessageBrowserMainPaneTreeWidget*>();
    if (list->topLevelItemCount() == 0) {
        auto* folders = browser->findChild<MessageBrowserSidePaneTreeWidget*>();
        if (QTreeWidgetItem* root = folders->rootItem()) {
            folders->setCurrentItem(root);
            emit static_cast<QTreeWidget*>(folders)->itemClicked(root, 0);
        }
    }
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (browser->getMessage(row).message_user_is_recipient() == received)
            rows.push_back(row);
    }
    QTreeWidgetItem* row = Pick(rows, choice);
    if (row == nullptr)
        return;
    list->setCurrentItem(row);
    emit list->itemClicked(row, 1);
    emit list->itemDoubleClicked(row, 1);
}

// The latest window of its kind, or one opened from the browser.
template <class Window>
Window* LatestOrOpened(harness::WindowHarness& client, bool received, unsigned choice)
{
    if (Window* open = Latest<Window>(client))
        return open;
    OpenFromBrowser(client, received, choice);
    return Latest<Window>(client);
}

QCheckBox* Filter(QWidget* window, unsigned choice)
{
    const QList<QCheckBox*> boxes = window->findChildren<QCheckBox*>();
    return boxes.isEmpty() ? nullptr : boxes[static_cast<int>(choice % static_cast<unsigned>(boxes.size()))];
}

void Press(QWidget* window, const char* name)
{
    if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name)); button != nullptr &&
                                                                                        button->isEnabled())
        button->click();
}

void RunReader(harness::WindowHarness& client, unsigned step, unsigned choice)
{
    enum : unsigned { Open, FilterBox, ReplyTo, ReplyToAll, ForwardTo, Attachment, Close };
    if (step == Open) {
        OpenFromBrowser(client, true, choice);
        return;
    }
    MessageReaderView* reader = LatestOrOpened<MessageReaderView>(client, true, choice);
    if (reader == nullptr)
        return;
    switch (step) {
    case FilterBox:
        if (QCheckBox* box = Filter(reader, choice))
            box->click();
        return;
    case ReplyTo:
    case ReplyToAll:
    case ForwardTo: {
        static constexpr const char* Buttons[] = {"ReplyTo", "ReplyToAll", "ForwardTo"};
        Press(reader, Buttons[step - ReplyTo]);
        return;
    }
    case Attachment:
        if (auto* documents = reader->findChild<QListWidget*>(QStringLiteral("Documents"));
            documents != nullptr && documents->count() > 0) {
            client.prompter().onDialog = AnswerPasscode((choice & 1U) != 0);
            QListWidgetItem* item = documents->item(static_cast<int>((choice >> 1U) % static_cast<unsigned>(documents->count())));
            documents->setCurrentItem(item);
            emit documents->itemDoubleClicked(item);
        }
        return;
    default:
        reader->close();
        return;
    }
}

void RunEditor(harness::WindowHarness& client, unsigned step, unsigned choice)
{
    enum : unsigned { Open, Save, Send, Discard, FilterBox, Export, Close, Addressees };
    if (step == Open) {
        OpenFromBrowser(client, false, choice);
        return;
    }
    MessageEditorView* editor = LatestOrOpened<MessageEditorView>(client, false, choice);
    if (editor == nullptr)
        return;
    utils::ScriptedPrompter& prompter = client.prompter();
    switch (step) {
    case Save:
        if (auto* text = editor->findChild<MessageEditor*>(); text != nullptr && !text->isReadOnly()) {
            QTextCursor cursor(text->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral(" more"));
        }
        client.trigger("Save", editor);
        return;
    case Send:
        prompter.buttons.push_back((choice & 1U) != 0 ? QMessageBox::Cancel : QMessageBox::Ok);
        Press(editor, "Send");
        return;
    case Discard:
        prompter.buttons.push_back((choice & 1U) != 0 ? QMessageBox::Cancel : QMessageBox::Ok);
        Press(editor, "Discard");
        return;
    case FilterBox:
        if (QCheckBox* box = Filter(editor, choice))
            box->click();
        return;
    case Export: {
        // Written where nothing stays: the folder goes with the step.
        const QTemporaryDir folder;
        prompter.fileNames.push_back(folder.filePath(QStringLiteral("export")));
        client.trigger((choice & 1U) != 0 ? "ExportToPdfFile" : "ExportToTextFile", editor);
        return;
    }
    case Addressees: {
        static constexpr const char* Fields[] = {"To", "Cc", "Bcc"};
        prompter.onDialog = PickUsers(choice / 3);
        Press(editor, Fields[choice % 3]);
        return;
    }
    default:
        CloseAnswering(client, *editor, choice);
        return;
    }
}

}  // namespace

void RunMessageWindows(harness::WindowHarness& client, unsigned step, unsigned choice)
{
    // The low three bits the step, the fourth which window.
    if ((step & 8U) != 0)
        RunEditor(client, step & 7U, choice);
    else
        RunReader(client, step & 7U, choice);
}

}  // namespace windowsteps
