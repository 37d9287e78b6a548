#include "shownprobe.h"

#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>
#include <QWidget>

namespace startupbench {

namespace {

long long Nanoseconds(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// VmHWM: the peak of the resident set up to now.
long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

class ShownProbe : public QObject {
public:
    explicit ShownProbe(QApplication& application) : QObject(&application) { application.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_seen || event->type() != QEvent::Paint) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || qobject_cast<QMainWindow*>(widget->window()) == nullptr) {
            return false;
        }
        // Taken as the main window starts painting: everything start-up did
        // is behind, and what the program starts after its first paint (the
        // client's dictionary load) is not counted.
        m_seen = true;
        const QSize size = widget->window()->size();
        std::printf("shown %lld %ld %lld %d %d\n", Nanoseconds(CLOCK_MONOTONIC), PeakResidentKilobytes(),
                    Nanoseconds(CLOCK_PROCESS_CPUTIME_ID), size.width(), size.height());
        std::fflush(stdout);
        QMetaObject::invokeMethod(this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return false;
    }

private:
    bool m_seen = false;
};

}  // namespace

void ExitWhenShown(QApplication& application) { new ShownProbe(application); }

}  // namespace startupbench
