#pragma once

// How deep the toolkit nests the tables of a rich text, as it has read it.

#include <algorithm>

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace tabledepth {

inline int DeepestTable(const QTextFrame& frame)
{
    int deepest = 0;
    for (const QTextFrame* child : frame.childFrames())
        deepest = std::max(deepest, DeepestTable(*child) + (qobject_cast<const QTextTable*>(child) != nullptr ? 1 : 0));
    return deepest;
}

inline int DeepestTable(const QTextDocument& document)
{
    return DeepestTable(*document.rootFrame());
}

inline int DeepestTable(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return DeepestTable(document);
}

} // namespace tabledepth
