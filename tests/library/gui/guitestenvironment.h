#pragma once

#include <QString>

class QIcon;

namespace guitest {

// The temporary configuration directory the settings of this test run live in.
QString ConfigDirectory();

// Whether the icon draws something at 32 x 32: a pixmap with at least one
// pixel that is not fully transparent. An icon made from a path that holds no
// image is not null in Qt 6.4, but it draws nothing.
bool IconRenders(const QIcon& icon);

} // namespace guitest
