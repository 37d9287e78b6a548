#include "windowplacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace utils {

namespace {

QSize FrameSize(const QMargins& frame)
{
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

// The farthest a frame of this size may go right and down and stay inside.
QPoint LastPosition(const QRect& available, const QSize& frameSize)
{
    return {std::max(available.left(), available.right() + 1 - frameSize.width()),
            std::max(available.top(), available.bottom() + 1 - frameSize.height())};
}

} // namespace

int TitleBarHeight(const QWidget& widget)
{
    return std::max(widget.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &widget), 1);
}

QRect AvailableArea(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QMargins FrameMargins(const QWidget& widget)
{
    const QRect outer = widget.frameGeometry();
    const QRect inner = widget.geometry();
    if (widget.isWindow() && widget.isVisible() && outer != inner) {
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    // Window managers draw title bars taller than most styles do: the guess
    // errs on the large side, so that the bottom edge stays in sight.
    const int border = std::max(widget.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &widget), 4);
    const int title = std::max(TitleBarHeight(widget), 30);
    return {border, title + border, border, border};
}

void FitInside(QWidget& widget, const QRect& available, const QMargins& frame, bool move)
{
    const QRect area = available.marginsRemoved(frame);
    if (!area.isValid())
        return;
    const QSize room = area.size();
    widget.setMinimumSize(widget.minimumSize().boundedTo(room));
    const QSize size = widget.size().boundedTo(room);
    if (size != widget.size())
        widget.resize(size);
    if (!move)
        return;
    // Kept whole on the screen, title bar included: a position saved on a
    // larger screen, or with the window maximised, would put the window or
    // its bottom edge out of reach.
    const QPoint position = widget.pos();
    const QPoint last = LastPosition(available, size + FrameSize(frame));
    const QPoint placed(std::clamp(position.x(), available.left(), last.x()),
                        std::clamp(position.y(), available.top(), last.y()));
    if (placed != position)
        widget.move(placed);
}

void FitToScreen(QWidget& widget)
{
    FitInside(widget, AvailableArea(widget), FrameMargins(widget), false);
}

void Cascade(QWidget& window, const QList<const QWidget*>& others, const QRect& available, const QMargins& frame,
             int step)
{
    const auto covered = [&others](const QPoint& position) {
        return std::any_of(others.begin(), others.end(),
                           [&position](const QWidget* other) { return other->pos() == position; });
    };
    const QSize frameSize = FrameSize(frame);
    QPoint position = window.pos();
    QSize size = window.size();
    // Each try either finds a free place or passes one of the others.
    for (qsizetype tries = 0; tries <= others.size() && covered(position); ++tries) {
        position += QPoint(step, step);
        if (!available.isValid())
            continue;
        // A window as large as the area gives up a step of its size rather
        // than its place, down to half the area; past that it starts again
        // at the corner.
        const QSize room = QSize(available.right() + 1 - position.x(), available.bottom() + 1 - position.y())
                           - frameSize;
        if (room.width() < available.width() / 2 || room.height() < available.height() / 2) {
            position = available.topLeft();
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
