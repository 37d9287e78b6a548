#pragma once

#include <optional>

#include <QUrl>
#include <QVariant>

namespace utils {

// Stored rich text names its pictures and style sheets by file, and the
// toolkit reads whatever such a name points at to its end: /dev/zero never
// ends, a FIFO blocks. For a name that exists but is not an ordinary file this
// gives what to show instead (a blank picture, an empty style sheet); for any
// other name nothing, and the toolkit loads it as usual.
std::optional<QVariant> ReplacementForUnreadableResource(int type, const QUrl& name);

} // namespace utils
