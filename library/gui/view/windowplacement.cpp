#include "windowplacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace utils {

int TitleBarHeight(const QWidget& widget)
{
    return std::max(widget.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &widget), 1);
}

QRect UsableArea(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect available = screen->availableGeometry();
    // A shown window knows its frame; one not yet shown gets the style's.
    QMargins frame;
    const QRect outer = widget.frameGeometry();
    const QRect inner = widget.geometry();
    if (widget.isWindow() && widget.isVisible() && outer != inner) {
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    } else {
        const int border = std::max(widget.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &widget), 4);
        frame = QMargins(border, TitleBarHeight(widget) + border, border, border);
    }
    return available.marginsRemoved(frame);
}

void FitInside(QWidget& widget, const QRect& area, bool move)
{
    if (!area.isValid())
        return;
    const QSize room = area.size();
    widget.setMinimumSize(widget.minimumSize().boundedTo(room));
    const QSize size = widget.size().boundedTo(room);
    if (size != widget.size())
        widget.resize(size);
    if (!move)
        return;
    // Kept whole on the screen: a position saved on a larger screen would
    // put the window, or its title bar, out of reach.
    const QPoint position = widget.pos();
    const int x = std::clamp(position.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    if (QPoint(x, y) != position)
        widget.move(x, y);
}

void FitToScreen(QWidget& widget)
{
    FitInside(widget, UsableArea(widget), false);
}

void Cascade(QWidget& window, const QList<const QWidget*>& others, const QRect& area, int step)
{
    const auto covered = [&others](const QPoint& position) {
        return std::any_of(others.begin(), others.end(),
                           [&position](const QWidget* other) { return other->pos() == position; });
    };
    QPoint position = window.pos();
    QSize size = window.size();
    // Each try either finds a free place or passes one of the others.
    for (qsizetype tries = 0; tries <= others.size() && covered(position); ++tries) {
        position += QPoint(step, step);
        if (!area.isValid())
            continue;
        // A window as large as the area gives up a step of its size rather
        // than its place, down to half the area; past that it starts again
        // at the corner.
        const QSize room(area.right() + 1 - position.x(), area.bottom() + 1 - position.y());
        if (room.width() < area.width() / 2 || room.height() < area.height() / 2) {
            position = area.topLeft();
            continue;
        }
        size = size.boundedTo(room);
    }
    if (size != window.size()) {
        window.setMinimumSize(window.minimumSize().boundedTo(size));
        window.resize(size);
    }
    if (position != window.pos())
        window.move(position);
}

} // namespace utils
