#pragma once

#include <QString>

namespace guitest {

// The temporary configuration directory the settings of this test run live in.
QString ConfigDirectory();

} // namespace guitest
