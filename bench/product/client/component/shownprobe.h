#pragma once

class QApplication;

namespace startupbench {

// Watches a program's start-up for the first paint of its main window. At
// that moment it writes one line to standard output,
//   "shown <CLOCK_MONOTONIC nanoseconds> <peak resident kilobytes so far>",
// and then ends the event loop with exit code 0. The benchmark starts the
// program, reads the line and compares both numbers with its start time and
// with the other program's.
void ExitWhenShown(QApplication& application);

}  // namespace startupbench
