// Pastes and drops arbitrary bytes into an editor window as plain text,
// HTML, Markdown, an ODF document or a PNG picture, with the window's Paste
// action on or off, alone or with the plain-text alternative a copying
// program offers beside its own format; then the cursor walks the text a
// block at a time, so that the window follows each block's format. Nothing
// may crash; while pasting is not allowed the document stays exactly as it
// was; a paste reports the length of the clipboard's plain text, and nothing
// when that text is empty.
//
// Input: a choice byte (modulo five: the format; bit 3: drop instead of
// paste; bit 4: pasting allowed; bit 5: the plain-text alternative too),
// then the bytes pasted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTextCursor>

#include "documenteditor.h"
#include "guiapplication.h"
#include "texteditorview.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class Window : public TextEditorView<DocumentEditor> {
public:
    Window()
    {
        setCentralWidget(m_editor);
        initializeEditMenu();
        initializeStandardToolBar();
        initializeFormattingToolBar();
    }
    DocumentEditor* editor() const { return m_editor; }
};

// Enough for the lists and tables a paste brings, bounded so that a long
// paste does not turn into a slow unit.
constexpr int MaxBlocksWalked = 256;

const std::array<const char*, 5> Formats{"text/plain", "text/html", "text/markdown",
                                         "application/vnd.oasis.opendocument.text", "image/png"};

void Drop(QWidget* viewport, const QMimeData& data)
{
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureGuiApplication();
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const char* format = Formats[choice % Formats.size()];
    const bool drop = (choice & 0x08) != 0;
    const bool allowed = (choice & 0x10) != 0;

    Window window;
    window.show();
    DocumentEditor* editor = window.editor();
    editor->setHtml(QStringLiteral("<p>start <b>bold</b> end</p>"));
    editor->moveCursor(QTextCursor::End);
    window.getPasteAction()->setEnabled(allowed);
    const QString before = editor->toHtml();

    std::vector<unsigned int> reported;
    QObject::connect(editor, &AbstractTextEditor::pasteBytesFromClipboard,
                     [&reported](unsigned int bytes) { reported.push_back(bytes); });

    auto* mime = new QMimeData;
    mime->setData(QLatin1String(format), payload);
    // Without the alternative a paste of any format but plain text ends at
    // the empty clipboard text: the rich formats are read only beside it.
    if ((choice & 0x20) != 0 && !mime->hasText())
        mime->setText(QString::fromUtf8(payload));
    if (drop) {
        Drop(editor->viewport(), *mime);
        delete mime;
    } else {
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setMimeData(mime);
        const QString text = clipboard->text();
        editor->pasteFromClipboard();
        if (allowed && !text.isEmpty())
            Check(reported.size() == 1 && reported.front() == static_cast<unsigned int>(text.size()));
        else
            Check(reported.empty());
        clipboard->clear();
    }
    if (!allowed)
        Check(editor->toHtml() == before);
    // The window follows the format of each block the cursor enters: its
    // lists, tables, alignments, fonts and colours.
    QTextCursor walk(editor->document());
    for (int block = 0; block < MaxBlocksWalked && walk.movePosition(QTextCursor::NextBlock); ++block)
        editor->setTextCursor(walk);
    return 0;
}
