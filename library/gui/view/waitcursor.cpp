/*
 * Shows the application's wait cursor from construction until restore() or destruction, and pops
 * it at most once.
 */
#include "waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace utils {

// With on false the holder counts as already restored, so it never pops a cursor it did not push.
WaitCursor::WaitCursor(bool on)
    : m_restored(!on)
{
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    restore();
}

void WaitCursor::restore()
{
    if (m_restored)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_restored = true;
}

} // namespace utils
