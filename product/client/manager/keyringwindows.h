#pragma once

#include <functional>

#include <QApplication>
#include <QList>
#include <QPointer>

// Finds the open windows of one record (the keyrings of a document or a
// folder, the reader of a message), to raise the first or to close them all.
namespace keyringwindows {

enum class Action { Raise, Close };

// Brings an open window back in front of the user. Raising alone leaves a
// minimized window on the task bar, so it comes back first, in the state it
// had before (a maximized window maximized).
inline void BringToFront(QWidget& window)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}

// Whether a window of that id was open; idOf is a getter of the window or
// any callable that takes the window. Closing runs each window's close
// prompt, which may keep it open or end other windows: the list is walked
// over guarded pointers taken before anything happens.
template <class Window, class Id>
bool Find(int id, const Id& idOf, Action action)
{
    QList<QPointer<Window>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window != nullptr && std::invoke(idOf, *window) == id)
            windows.append(window);
    }
    for (const QPointer<Window>& window : windows) {
        if (window.isNull())
            continue;
        if (action == Action::Close) {
            window->close();
        } else {
            BringToFront(*window);
            return true;
        }
    }
    return !windows.isEmpty();
}

} // namespace keyringwindows
