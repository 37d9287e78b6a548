#pragma once

class QApplication;

namespace startupbench {

// Watches a program's start-up for the first paint of its main window. At
// that moment it writes one line to standard output,
//   "shown <CLOCK_MONOTONIC nanoseconds> <peak resident kilobytes so far>
//    <processor time of all its threads so far, nanoseconds>",
// and then ends the event loop with exit code 0. The benchmark starts the
// program, reads the line and compares the numbers with its start time and
// with the other program's. The processor time also counts the loading and
// binding of the shared libraries, and unlike the elapsed time it does not
// grow while the machine runs other work.
void ExitWhenShown(QApplication& application);

}  // namespace startupbench
