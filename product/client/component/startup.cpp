#include "startup.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTemporaryFile>
#include <QTimer>
#include <QTranslator>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "abstractapplication.h"
#include "applicationcomponent.h"
#include "recordmetatypes.h"
#include "spellchecker.h"
#include "timezonedatabase.h"
#include "url.h"
#include "utils.h"

namespace {

const char ApplicationName[] = "TessarinClient";
const char ApplicationVersion[] = "1.0.0";
const char OrganizationName[] = "Quillmoor Inc";
const char OrganizationDomain[] = "quillmoor.com";
const char TranslationsResourceFileName[] = ":build/client_en.qm";
const char TimeZoneResourceFileName[] = ":resources/resource.tmz";
const char DictionaryResourceFileName[] = ":resources/resource.dic";
const char AffixResourceFileName[] = ":resources/resource.aff";

// The signal handler only writes the signal number here; the event loop
// reads it and does the logging and the exit, which are not safe inside an
// asynchronous signal.
int SignalSockets[2] = {-1, -1};

extern "C" void signal_handler(int sig) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t written = ::write(SignalSockets[0], &number, 1);
    errno = savedErrno;
}

bool InstallSignalHandler(int sig) {
    struct sigaction action {};
    action.sa_handler = signal_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(sig, &action, nullptr) == 0;
}

// Delivers the signals that arrived (before or during the loop) on the GUI
// thread: one critical line, then the loop ends with exit code 1.
void WatchSignals(QApplication& application) {
    auto* notifier = new QSocketNotifier(SignalSockets[1], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [&application] {
        unsigned char number = 0;
        if (::read(SignalSockets[1], &number, 1) != 1) {
            return;
        }
        qCritical("Tessarin Client received %s signal!", number == SIGINT ? "SIGINT" : "SIGTERM");
        application.exit(1);
    });
}

// Gives a library a disk copy of a built-in resource; false, with a warning,
// when the copy cannot be made.
bool CopyResource(const char* resource, QTemporaryFile& file, std::string& path) {
    const QString copy = utils::CopyResourceToTempororyFile(QString::fromLatin1(resource), file);
    if (copy.isEmpty()) {
        qWarning("Cannot copy %s to a temporary file!", resource);
        return false;
    }
    path = copy.toStdString();
    return true;
}

// The table is first looked up at log-on or when a window shows a key's
// hours, so start-up only says how to load it: a program that quits without
// either never reads it, and start-up neither parses 519 zones nor keeps
// them in memory before the console appears. The first look-up copies the
// table out and loads it as start-up would have.
void LoadTimeZonesOnFirstUse() {
    ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->loadOnFirstUse([](TimeZoneDatabase& database) {
        QTemporaryFile file;
        std::string path;
        if (!CopyResource(TimeZoneResourceFileName, file, path)) {
            return;
        }
        try {
            database.loadFromFile(path);
        } catch (const std::exception& error) {
            qWarning("Cannot load the time-zone table: %s", error.what());
        }
    });
}

// Makes an empty temporary file for a library to read once it is filled;
// false, with a warning, when it cannot be made.
bool CreateEmptyFile(const char* resource, QTemporaryFile& file, std::string& path) {
    if (!file.open()) {
        qWarning("Cannot copy %s to a temporary file!", resource);
        return false;
    }
    path = QDir::toNativeSeparators(file.fileName()).toStdString();
    file.close();
    return true;
}

// A resource's bytes where they lie in the program; empty, with a warning,
// when it is missing or was stored packed.
QByteArray StoredBytes(const char* resource) {
    const QByteArray bytes = utils::ResourceBytesInPlace(QString::fromLatin1(resource));
    if (bytes.isEmpty()) {
        qWarning("Cannot copy %s to a temporary file!", resource);
    }
    return bytes;
}

constexpr std::chrono::milliseconds SpellingIdleTime{1000};

// Gives the spell checker its two files and loads the dictionary on a
// thread of its own, which also writes the files: the copy of nearly a
// megabyte would otherwise hold up the first moments after the console
// appears, a quit among them. The thread reads the bytes where they lie in
// the program, which outlives it; a file removed at exit before the thread
// writes it stays removed and only ends the load sooner. It stays idle for a
// moment first, so the load shares the processor neither with the console's
// first moments nor with a quit right after them (which then loads nothing);
// log-on and the editors want the checker at once and end the wait.
void StartSpelling(QTemporaryFile& dictionary, QTemporaryFile& affix) {
    const QByteArray dictionaryBytes = StoredBytes(DictionaryResourceFileName);
    const QByteArray affixBytes = StoredBytes(AffixResourceFileName);
    if (dictionaryBytes.isEmpty() || affixBytes.isEmpty()) {
        return;
    }
    std::string dictionaryPath;
    std::string affixPath;
    if (!CreateEmptyFile(DictionaryResourceFileName, dictionary, dictionaryPath) ||
        !CreateEmptyFile(AffixResourceFileName, affix, affixPath)) {
        return;
    }
    SpellChecker* spellChecker = SpellChecker::instance();
    spellChecker->setDictionaryFile(dictionaryPath);
    spellChecker->setAffixFile(affixPath);
    spellChecker->resetInBackground([dictionaryBytes, dictionaryPath, affixBytes, affixPath] {
        return utils::WriteTextToExistingFile(dictionaryBytes, dictionaryPath) &&
               utils::WriteTextToExistingFile(affixBytes, affixPath);
    }, SpellingIdleTime);
}

// Copies the spelling files and loads the dictionary in the background once
// the first window has painted: it is first needed at log-on, and the console
// should appear without waiting for it or sharing the processor with it. The
// fallback covers a display that never paints. The files belong to the
// caller, which keeps them while the program runs.
class SpellingStarter : public QObject {
public:
    SpellingStarter(QCoreApplication& application, QTemporaryFile& dictionary, QTemporaryFile& affix)
        : QObject(&application), m_dictionary(dictionary), m_affix(affix) {
        application.installEventFilter(this);
        QTimer::singleShot(FallbackMilliseconds, this, [this] { start(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static constexpr int FallbackMilliseconds = 2000;

    void start() {
        if (m_started) {
            return;
        }
        m_started = true;
        QCoreApplication::instance()->removeEventFilter(this);
        StartSpelling(m_dictionary, m_affix);
        deleteLater();
    }

    QTemporaryFile& m_dictionary;
    QTemporaryFile& m_affix;
    bool m_queued = false;
    bool m_started = false;
};

}  // namespace

int RunClient(int& argc, char* argv[], const std::function<void(QApplication&)>& started) {
    std::signal(SIGPIPE, SIG_IGN);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalSockets) != 0) {
        qCritical("Cannot register signal handler for SIGINT!");
        return 1;
    }
    ::fcntl(SignalSockets[0], F_SETFL, ::fcntl(SignalSockets[0], F_GETFL) | O_NONBLOCK);
    if (!InstallSignalHandler(SIGINT)) {
        qCritical("Cannot register signal handler for SIGINT!");
        return 1;
    }
    if (!InstallSignalHandler(SIGTERM)) {
        qCritical("Cannot register signal handler for SIGTERM!");
        return 1;
    }

    auto* application = new AbstractApplication(argc, argv);
    WatchSignals(*application);
    if (started) {
        started(*application);
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ACE_LOG_MSG->open(ApplicationName, ACE_Log_Msg::SYSLOG, ApplicationName);

    // The resource bundles are linked in and registered before main runs, so
    // the icon below is found.
    // The console shows the same picture: read once for both.
    QApplication::setWindowIcon(utils::SharedIcon(":icons/32x32/shield_key.png"));
    QApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    QApplication::setApplicationVersion(QString::fromLatin1(ApplicationVersion));
    QApplication::setOrganizationName(QString::fromLatin1(OrganizationName));
    QApplication::setOrganizationDomain(QString::fromLatin1(OrganizationDomain));

    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QString::fromLatin1(TranslationsResourceFileName))) {
        QApplication::installTranslator(translator.get());
    }
    // Boxes without a window of their own are titled with it; left unset it
    // is the program's file name.
    QApplication::setApplicationDisplayName(QCoreApplication::translate("Linguist", "ApplicationDisplayName"));

    LoadTimeZonesOnFirstUse();
    QTemporaryFile dictionary;
    QTemporaryFile affix;

    brel::data::RegisterRecordMetaTypes();
    Url::registerMetaType();

    int result = 1;
    try {
        new ApplicationComponent(application);
        new SpellingStarter(*application, dictionary, affix);
        result = QApplication::exec();
    } catch (...) {
        qCritical("Tessarin Client uncaught exception!");
        result = 1;
    }

    delete application;
    // A dictionary load that started moments before the program ended is
    // not waited for: nobody will use it. The files may go from under it: a
    // file it holds open stays readable to it, and one it has yet to open is
    // not there, which only ends the load sooner.
    dictionary.remove();
    affix.remove();
    translator.reset();
    return result;
}
