/*
 * Names a copy "<name> - Copy (hh:mm:ss.zzz)", 22 characters longer than the name, or gives
 * nothing when that exceeds MaxDocumentCopyNameLength.
 */
#include "documentcopy.h"

namespace common {

std::optional<QString> DocumentCopyName(const QString& documentName, const QTime& localTime)
{
    const QString name =
        QStringLiteral("%1 - Copy (%2)").arg(documentName, localTime.toString(QStringLiteral("hh:mm:ss.zzz")));
    if (name.size() > MaxDocumentCopyNameLength) {
        return std::nullopt;
    }
    return name;
}

}  // namespace common
