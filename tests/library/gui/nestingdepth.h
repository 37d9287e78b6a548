#pragma once

// Deeply nested rich text, and how deep the toolkit nests what it read of it.

#include <algorithm>

#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace nestingdepth {

// n levels of `open`, each holding a word "w<level> ", none closed.
inline QString Nested(int n, const char* open)
{
    QString html;
    html.reserve(n * 16);
    for (int level = 1; level <= n; ++level)
        html += QLatin1String(open) + QStringLiteral("w%1 ").arg(level);
    return html;
}

// Deep enough that a window showing it unbounded takes seconds, shallow
// enough that the bounded text shows at once.
inline constexpr int WindowLevels = 1500;

// n lists, each an item of the one around it.
inline QString NestedLists(int n)
{
    return Nested(n, "<ul><li>");
}

// The deepest list of a text: the toolkit indents each list one step more
// than the list it stands in.
inline int DeepestList(const QTextDocument& document)
{
    int deepest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList())
            deepest = std::max(deepest, list->format().indent());
    }
    return deepest;
}

inline int DeepestList(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return DeepestList(document);
}

// Whether each word "w<level> " of levels 1..n is in the plain text.
inline bool HoldsEveryLevel(const QString& plain, int n = WindowLevels)
{
    for (int level = 1; level <= n; ++level) {
        if (!plain.contains(QStringLiteral("w%1 ").arg(level)) && !plain.endsWith(QStringLiteral("w%1").arg(level)))
            return false;
    }
    return true;
}

} // namespace nestingdepth
