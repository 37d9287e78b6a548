#pragma once

// What a user does to a rich-text view with the mouse: right-click it and
// choose a menu entry, drag its selection away, drop data onto it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace textgestures {

// Right-clicks the view and chooses this action's entry in the menu that
// opens; a disabled entry takes no click and the menu is closed.
inline void ChooseFromContextMenu(QTextEdit* view, QAction* action)
{
    bool shown = false;
    // Goes with this call, so it never fires into a later test.
    QTimer chooser;
    chooser.setSingleShot(true);
    QObject::connect(&chooser, &QTimer::timeout, [&shown, action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        shown = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        if (menu->isVisible())
            menu->close();
    });
    chooser.start(0);
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_TRUE(shown);
}

// Presses the mouse on the selected text and moves it beyond the drag
// distance, which starts a drag of the selection.
inline void DragSelection(QTextEdit* view)
{
    QTextCursor inside(view->document());
    inside.setPosition((view->textCursor().selectionStart() + view->textCursor().selectionEnd()) / 2);
    const QPoint from = view->cursorRect(inside).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 20, 0);
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
}

// A drop of data onto the view's viewport at this point, as the toolkit
// delivers it; whether the view took it.
inline bool Drop(QTextEdit* view, const QMimeData& data, QPoint at = QPoint(5, 5))
{
    QWidget* viewport = view->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

// A point past the end of the view's text: a drop there appends.
inline QPoint PastTheEnd(QTextEdit* view)
{
    QTextCursor end(view->document());
    end.movePosition(QTextCursor::End);
    return view->cursorRect(end).center() + QPoint(40, 0);
}

} // namespace textgestures
