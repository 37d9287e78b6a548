#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QListWidget>
#include <QMetaType>
#include <QString>

#include "windowharness.h"

class DocumentBrowserView;
class MainPaneListWidget;
class QDialog;
class QWizard;

// What the steps of the window-replies target share: finding the windows a
// step acts on, and answering the dialogs and wizards it opens as a user
// would.
namespace windowsteps {

template <class Window>
Window* Latest(harness::WindowHarness& client)
{
    const std::vector<Window*> open = client.windows<Window>();
    return open.empty() ? nullptr : open.back();
}

// The latest window of its kind, or a new one from the console's command.
template <class Window>
Window* OpenedOrLatest(harness::WindowHarness& client, const char* command)
{
    if (Window* open = Latest<Window>(client))
        return open;
    client.trigger(command);
    return Latest<Window>(client);
}

template <class T>
T* Pick(const std::vector<T*>& items, unsigned choice)
{
    return items.empty() ? nullptr : items[choice % items.size()];
}

// The rows of a pane that carry a record under role.
template <class Record>
std::vector<QListWidgetItem*> ItemsWith(QListWidget* list, int role)
{
    std::vector<QListWidgetItem*> found;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(role).metaType() == QMetaType::fromType<Record>())
            found.push_back(list->item(row));
    }
    return found;
}

// The latest document browser, or a new one.
DocumentBrowserView* Browser(harness::WindowHarness& client);
MainPaneListWidget* MainPane(DocumentBrowserView* browser);

void GoTo(QWizard& wizard, int id);

// Answers a dialog as a user who types each text into its named field and
// accepts; one without the fields is cancelled.
std::function<int(QDialog&)> FillIn(std::vector<std::pair<const char*, QString>> fields);

// Closes a window whose unsaved work is asked about, answering Save,
// Discard or Cancel as the choice says.
void CloseAnswering(harness::WindowHarness& client, QWidget& window, unsigned choice);

// Answers the keypad a key with a passcode asks for with the demo keys'
// passcode or a wrong one; any other dialog is cancelled.
std::function<int(QDialog&)> AnswerPasscode(bool right);

// Answers a user picker: the home groups (bit 0 of row clear) or the user
// groups listed, every member included, one of them (the rest of row)
// added, accepted; any other dialog is cancelled.
std::function<int(QDialog&)> PickUsers(unsigned row);

// The steps of the message browser and of the two keyrings: the low four
// bits of the byte say what is done, the high four which row or answer.
void RunMessageBrowser(harness::WindowHarness& client, unsigned step, unsigned choice);
void RunKeyrings(harness::WindowHarness& client, unsigned step, unsigned choice);
// The message reader's steps (bit 3 of the step clear) and the message
// editor's (set).
void RunMessageWindows(harness::WindowHarness& client, unsigned step, unsigned choice);

}  // namespace windowsteps
