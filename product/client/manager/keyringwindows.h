#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>

// Finds the open keyring windows of one document or folder, to raise the
// first or to close them all.
namespace keyringwindows {

enum class Action { Raise, Close };

// Whether a window of that id was open. Closing runs each window's close
// prompt, which may keep it open or end other windows: the list is walked
// over guarded pointers taken before anything happens.
template <class Window, class Id>
bool Find(int id, const Id& idOf, Action action)
{
    QList<QPointer<Window>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window != nullptr && (window->*idOf)() == id)
            windows.append(window);
    }
    for (const QPointer<Window>& window : windows) {
        if (window.isNull())
            continue;
        if (action == Action::Close) {
            window->close();
        } else {
            window->activateWindow();
            window->raise();
            return true;
        }
    }
    return !windows.isEmpty();
}

} // namespace keyringwindows
