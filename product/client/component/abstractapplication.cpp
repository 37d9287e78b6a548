/*
 * Wraps QApplication::notify in a try block, so an exception thrown while one event is delivered
 * is logged as a warning and that event reports unhandled, instead of unwinding through the event
 * loop.
 */
#include "abstractapplication.h"

#include <stdexcept>

#include <QtGlobal>

AbstractApplication::AbstractApplication(int& argc, char** argv) : QApplication(argc, argv) {}

AbstractApplication::~AbstractApplication() = default;

bool AbstractApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::length_error& error) {
        // std::length_error derives from std::exception, so it must be caught first to get its own
        // label.
        qWarning("%s", qUtf8Printable(QStringLiteral("std::length_error: %1").arg(QString::fromUtf8(error.what()))));
    } catch (const std::exception& error) {
        qWarning("%s", qUtf8Printable(QStringLiteral("std::exception: %1").arg(QString::fromUtf8(error.what()))));
    } catch (...) {
        // Not a standard exception, but no more a reason to end the program.
        qWarning("an exception that is not a standard one");
    }
    // Only reached after a catch; false reports the event as not handled.
    return false;
}
