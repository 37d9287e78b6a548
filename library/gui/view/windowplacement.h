#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

class QWidget;

namespace utils {

// Where the windows and dialogs of the client go on the user's screen: their
// frame, title bar included, never larger than the screen's free area, never
// exactly over one another. A window's position is that of its frame, as the
// toolkit gives and takes it; its size is that of what lies inside the frame.

// The free area of the widget's screen: the screen less the desktop's panels.
QRect AvailableArea(const QWidget& widget);

// The frame the window manager puts around the widget as a top-level window:
// the real one once it is shown, the style's guess before.
QMargins FrameMargins(const QWidget& widget);

// Caps the widget's minimum size and size so that with its frame it fits
// the available area; with move, also moves it so that its frame lies
// inside the area.
void FitInside(QWidget& widget, const QRect& available, const QMargins& frame, bool move);

// Caps a dialog or wizard to its screen. It is not moved: the toolkit
// centres a dialog on its parent only while nobody placed it.
void FitToScreen(QWidget& widget);

// Moves the window down and right by the height of a title bar while it
// would open exactly over one of the others, so that each stays in sight.
// Its frame stays inside the area: smaller when it may shrink, otherwise
// back at the area's top left corner.
void Cascade(QWidget& window, const QList<const QWidget*>& others, const QRect& available, const QMargins& frame,
             int step);

// The height of a window's title bar in the widget's style.
int TitleBarHeight(const QWidget& widget);

} // namespace utils
