// The client's real start-up, ended at the first paint of the console.

#include <QApplication>

#include "shownprobe.h"
#include "startup.h"

int main(int argc, char* argv[]) {
    return RunClient(argc, argv, [](QApplication& application) { startupbench::ExitWhenShown(application); });
}
