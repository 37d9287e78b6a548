#pragma once

#include <optional>

#include <QString>
#include <QTime>

namespace common {

// The longest name, in UTF-16 code units, that a pasted copy may carry.
inline constexpr int MaxDocumentCopyNameLength = 63;

// The name of the copy that pasting documentName makes at the local time of
// day localTime: "%1 - Copy (hh:mm:ss.zzz)". Nothing when it would be
// longer than the server keeps.
std::optional<QString> DocumentCopyName(const QString& documentName, const QTime& localTime);

}  // namespace common
