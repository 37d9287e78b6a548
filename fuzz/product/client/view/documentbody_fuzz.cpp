// Feeds arbitrary bytes to the document editor as a stored document's body,
// as another user may have written it, then edits and saves it the way the
// window does. Nothing may crash; the text shown stops at the first NUL byte
// and never holds one; its tables nest no deeper than the bound, which a
// second bounding leaves as it is; what a save would send reads back as
// UTF-8 to the same text it was written from.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include "guiapplication.h"
#include "require.h"
#include "textdocument.h"
#include "utils.h"

namespace {

using fuzzsupport::Require;

int DeepestTable(QTextFrame* frame)
{
    int deepest = 0;
    for (QTextFrame* child : frame->childFrames())
        deepest = std::max(deepest, DeepestTable(child) + (qobject_cast<QTextTable*>(child) != nullptr ? 1 : 0));
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureGuiApplication();
    const std::string body(reinterpret_cast<const char*>(data), size);

    const QString text = utils::DocumentBodyText(body);
    Require(!text.contains(QChar(u'\0')), "the text shown holds no NUL");
    const std::size_t end = body.find('\0');
    const QString stored = QString::fromUtf8(body.data(), static_cast<qsizetype>(end == std::string::npos ? size : end));
    Require(text == utils::BoundedRichText(stored), "the text shown is the stored text up to its NUL, bounded");
    Require(utils::BoundedRichText(text) == text, "a bounded text bounds to itself");

    TextDocument document(nullptr);
    document.setHtml(text);
    Require(DeepestTable(document.rootFrame()) <= utils::MaxTableNesting,
            "the editor's tables nest no deeper than the bound");
    QTextCursor(&document).insertText(QStringLiteral("edit"));
    const QString html = document.toHtml();
    const QByteArray saved = html.toUtf8();
    const std::string sent(saved.constData(), static_cast<std::size_t>(saved.size()));
    Require(utils::DocumentBodyText(sent) == QString::fromUtf8(saved).section(QChar(u'\0'), 0, 0),
            "what a save sends reads back as the text it was written from");
    return 0;
}
