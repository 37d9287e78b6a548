#pragma once

#include <string>

namespace fuzzsupport {

// The one offscreen QApplication of a GUI fuzz target, made on first use,
// with the English catalogue installed as at start-up. The settings store
// points where nothing can be written, so a campaign neither reads the
// settings of the user running it nor leaves any behind; Qt's and ACE's log
// lines are silenced, the fuzzer makes many, but a failed assert of Qt's or
// ours prints what failed before it aborts.
void EnsureGuiApplication();

// The product's time-zone table, loaded once into the process-wide database
// from the built-in resources (through an in-memory file).
void EnsureZoneTable();

}  // namespace fuzzsupport
