#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace utils {

// Where the windows and dialogs of the client go on the user's screen: never
// larger than the screen's free area, never exactly over one another.

// The free area of the widget's screen less the frame the window manager
// puts around a top-level window: what the widget itself may take.
QRect UsableArea(const QWidget& widget);

// Caps the widget's minimum size and size to the area; with move, also
// moves it so that it lies inside the area.
void FitInside(QWidget& widget, const QRect& area, bool move);

// Caps a dialog or wizard to its screen. It is not moved: the toolkit
// centres a dialog on its parent only while nobody placed it.
void FitToScreen(QWidget& widget);

// Moves the window down and right by the height of a title bar while it
// would open exactly over one of the others, so that each stays in sight.
// It stays inside the area: smaller when it may shrink, otherwise back at
// the area's top left corner.
void Cascade(QWidget& window, const QList<const QWidget*>& others, const QRect& area, int step);

// The height of a window's title bar in the widget's style.
int TitleBarHeight(const QWidget& widget);

} // namespace utils
