/*
 * Sets up, once per process, the offscreen Qt application a GUI target needs, and loads the
 * product's zone table. Each function does its work in the initialiser of a function-local static,
 * so only the first call does it and later calls return at once. The environment is set before the
 * application is made, because Qt reads it at construction.
 */
#include "guiapplication.h"

#include <cstdlib>
#include <ctime>

#include <QApplication>
#include <QFile>
#include <QTranslator>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "memoryfile.h"
#include "quietmessages.h"
#include "timezonedatabase.h"

namespace fuzzsupport {

void EnsureGuiApplication()
{
    // Qt keeps argc and argv for the application's whole lifetime, so they are static like the
    // application.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static const bool made = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Below a device file no directory can be made: settings stay in memory.
        ::setenv("XDG_CONFIG_HOME", "/dev/null/tessarin-fuzz", 1);
        // A machine zone with daylight-saving changes, as the readers' local
        // texts and the key conditions depend on it.
        ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        ::tzset();
        // Installed before the application exists, so the messages of its own start-up are
        // silenced too.
        InstallQuietMessageHandler();
        ACE_LOG_MSG->priority_mask(0, ACE_Log_Msg::PROCESS);
        static QApplication application(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("TessarinFuzz"));
        QCoreApplication::setApplicationName(QStringLiteral("Fuzz"));
        static QTranslator catalogue;
        if (!catalogue.load(QStringLiteral(":build/client_en.qm")) || !QCoreApplication::installTranslator(&catalogue)) {
            std::abort();
        }
        return true;
    }();
    (void)made;
}

void EnsureZoneTable()
{
    static const bool loaded = [] {
        QFile resource(QStringLiteral(":resources/resource.tmz"));
        if (!resource.open(QIODevice::ReadOnly)) {
            std::abort();
        }
        const QByteArray table = resource.readAll();
        // The in-memory file closes when the lambda ends, so the database must read all of it
        // within loadFromFile.
        MemoryFile file("tessarin-fuzz-zones");
        file.write(std::string_view(table.constData(), static_cast<std::size_t>(table.size())));
        ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->loadFromFile(file.path());
        return true;
    }();
    (void)loaded;
}

}  // namespace fuzzsupport
