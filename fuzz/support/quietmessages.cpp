/*
 * Routes Qt's messages to a handler that drops all but fatal ones and prints those with their
 * source file and line, or ? when Qt gives no file.
 */
#include "quietmessages.h"

#include <cstdio>

#include <QString>
#include <QtGlobal>

namespace fuzzsupport {

namespace {

void Quiet(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "%s (%s:%d)\n", qPrintable(message), context.file != nullptr ? context.file : "?",
                 context.line);
    // Flushed here, because Qt aborts after a fatal message.
    std::fflush(stderr);
}

}  // namespace

void InstallQuietMessageHandler()
{
    qInstallMessageHandler(&Quiet);
}

}  // namespace fuzzsupport
