#include "abstracttexteditor.h"

#include <memory>

#include <QAction>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include "abstracttexteditorview.h"
#include "utils.h"

AbstractTextEditor::AbstractTextEditor(AbstractTextEditorView* view)
    : AbstractTextReader(view)
    , m_view(view)
    , m_cutAction(view->getCutAction())
    , m_copyAction(view->getCopyAction())
    , m_pasteAction(view->getPasteAction())
    , m_selectAllAction(view->getSelectAllAction())
{
    connect(this, &QTextEdit::cursorPositionChanged, this,
            &AbstractTextEditor::handleCursorPositionChanged);
}

AbstractTextEditor::~AbstractTextEditor() = default;

bool AbstractTextEditor::isCopyAllowed() const
{
    return !m_copyAction.isNull() && m_copyAction->isEnabled();
}

bool AbstractTextEditor::isPasteAllowed() const
{
    return !m_pasteAction.isNull() && m_pasteAction->isEnabled();
}

void AbstractTextEditor::cutToClipboard()
{
    // Without the right to copy, a cut would only delete the selection.
    if (!getCopyAvailable() || !isCopyAllowed())
        return;
    const qsizetype size = textCursor().selectedText().size();
    cut();
    emit cutBytesToClipboard(SizeOut(size));
}

void AbstractTextEditor::pasteFromClipboard()
{
    if (QGuiApplication::clipboard()->text().isEmpty() || !isPasteAllowed())
        return;
    // Reported where every way in ends, with the size of the clipboard text.
    paste();
}

void AbstractTextEditor::insertHorizontalRuler()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertHtml(QStringLiteral("<hr><br>"));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void AbstractTextEditor::insertTextListDisc()
{
    insertTextList(QTextListFormat::ListDisc);
}

void AbstractTextEditor::insertTextListCircle()
{
    insertTextList(QTextListFormat::ListCircle);
}

void AbstractTextEditor::insertTextListSquare()
{
    insertTextList(QTextListFormat::ListSquare);
}

void AbstractTextEditor::insertTextListDecimal()
{
    insertTextList(QTextListFormat::ListDecimal);
}

void AbstractTextEditor::insertTextListUpperAlpha()
{
    insertTextList(QTextListFormat::ListUpperAlpha);
}

void AbstractTextEditor::insertTextListLowerAlpha()
{
    insertTextList(QTextListFormat::ListLowerAlpha);
}

void AbstractTextEditor::insertTextListUpperRoman()
{
    insertTextList(QTextListFormat::ListUpperRoman);
}

void AbstractTextEditor::insertTextListLowerRoman()
{
    insertTextList(QTextListFormat::ListLowerRoman);
}

void AbstractTextEditor::insertTextList(QTextListFormat::Style style)
{
    QTextCursor cursor = textCursor();
    QTextListFormat listFormat;
    listFormat.setStyle(style);
    listFormat.setIndent(cursor.blockFormat().indent() + 1);
    cursor.beginEditBlock();
    // A new list paragraph would take the place of the selected text; the
    // selected paragraphs are to become the list instead.
    if (cursor.hasSelection())
        cursor.createList(listFormat);
    else
        cursor.insertList(listFormat);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void AbstractTextEditor::mergeCharFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.beginEditBlock();
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
    cursor.endEditBlock();
}

void AbstractTextEditor::formatBold(bool isChecked)
{
    QTextCharFormat format;
    format.setFontWeight(isChecked ? QFont::Bold : QFont::Normal);
    mergeCharFormat(format);
}

void AbstractTextEditor::formatItalic(bool isChecked)
{
    QTextCharFormat format;
    format.setFontItalic(isChecked);
    mergeCharFormat(format);
}

void AbstractTextEditor::formatUnderline(bool isChecked)
{
    QTextCharFormat format;
    format.setUnderlineStyle(isChecked ? QTextCharFormat::SingleUnderline
                                       : QTextCharFormat::NoUnderline);
    mergeCharFormat(format);
}

void AbstractTextEditor::formatFont(const QString& qstring)
{
    if (qstring.isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{qstring});
    mergeCharFormat(format);
}

void AbstractTextEditor::formatFontSize(const QString& qstring)
{
    // The size box has no item for a size that is not standard and then hands
    // over an empty text: the text keeps its size, as no size of 0 or below
    // makes sense to the layout.
    bool ok = false;
    const double size = qstring.toDouble(&ok);
    if (!ok || !(size > 0.0))
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeCharFormat(format);
}

void AbstractTextEditor::formatFontColor(const QString& qstring)
{
    const QColor color = QColor::fromString(qstring);
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    mergeCharFormat(format);
}

void AbstractTextEditor::formatIncreaseIndent()
{
    QTextCursor cursor = textCursor();
    QTextBlockFormat format;
    format.setIndent(cursor.blockFormat().indent() + 1);
    cursor.beginEditBlock();
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

void AbstractTextEditor::formatDecreaseIndent()
{
    QTextCursor cursor = textCursor();
    const int indent = cursor.blockFormat().indent();
    if (indent <= 0)
        return;
    QTextBlockFormat format;
    format.setIndent(indent - 1);
    cursor.beginEditBlock();
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

void AbstractTextEditor::formatTextListDisc(bool isChecked)
{
    if (isChecked)
        formatTextList(QTextListFormat::ListDisc);
}

void AbstractTextEditor::formatTextListCircle(bool isChecked)
{
    if (isChecked)
        formatTextList(QTextListFormat::ListCircle);
}

void AbstractTextEditor::formatTextListSquare(bool isChecked)
{
    if (isChecked)
        formatTextList(QTextListFormat::ListSquare);
}

void AbstractTextEditor::formatTextListDecimal(bool isChecked)
{
    if (isChecked)
        formatTextList(QTextListFormat::ListDecimal);
}

void AbstractTextEditor::formatTextListUpperAlpha(bool isChecked)
{
    if (isChecked)
        formatTextList(QTextListFormat::ListUpperAlpha);
}

void AbstractTextEditor::formatTextListLowerAlpha(bool isChecked)
{
    if (isChecked)
        formatTextList(QTextListFormat::ListLowerAlpha);
}

void AbstractTextEditor::formatTextListUpperRoman(bool isChecked)
{
    if (isChecked)
        formatTextList(QTextListFormat::ListUpperRoman);
}

void AbstractTextEditor::formatTextListLowerRoman(bool isChecked)
{
    if (isChecked)
        formatTextList(QTextListFormat::ListLowerRoman);
}

void AbstractTextEditor::formatTextList(QTextListFormat::Style style)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    QTextListFormat listFormat;
    if (const QTextList* list = cursor.currentList()) {
        listFormat = list->format();
    } else {
        const QTextBlockFormat blockFormat = cursor.blockFormat();
        listFormat.setIndent(blockFormat.indent() + 1);
        cursor.setBlockFormat(blockFormat);
    }
    listFormat.setStyle(style);
    cursor.createList(listFormat);
    cursor.endEditBlock();
}

void AbstractTextEditor::unformatTextList()
{
    QTextCursor cursor = textCursor();
    QTextList* list = cursor.currentList();
    if (list == nullptr)
        return;
    list->remove(cursor.block());
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(0);
    cursor.setBlockFormat(format);
}

namespace {

// The table at the cursor and the cell the cursor is in; no table outside one.
QTextTable* TableAt(const QTextCursor& cursor, QTextTableCell& cell)
{
    QTextTable* table = cursor.currentTable();
    if (table != nullptr)
        cell = table->cellAt(cursor);
    return table != nullptr && cell.isValid() ? table : nullptr;
}

} // namespace

void AbstractTextEditor::insertRows()
{
    QTextTableCell cell;
    if (QTextTable* table = TableAt(textCursor(), cell))
        table->insertRows(cell.row() + 1, 1);
}

void AbstractTextEditor::insertColumns()
{
    QTextTableCell cell;
    if (QTextTable* table = TableAt(textCursor(), cell))
        table->insertColumns(cell.column() + 1, 1);
}

void AbstractTextEditor::deleteRows()
{
    QTextTableCell cell;
    QTextTable* table = TableAt(textCursor(), cell);
    if (table != nullptr && table->rows() > 1 && cell.row() > 0)
        table->removeRows(cell.row(), 1);
}

void AbstractTextEditor::deleteColumns()
{
    QTextTableCell cell;
    QTextTable* table = TableAt(textCursor(), cell);
    if (table != nullptr && table->columns() > 1 && cell.column() > 0)
        table->removeColumns(cell.column(), 1);
}

void AbstractTextEditor::insertIcon(const QString& iconPath)
{
    QTextCursor cursor = textCursor();
    cursor.insertHtml(QStringLiteral("<img src=\"%1\">").arg(iconPath.toHtmlEscaped()));
    setTextCursor(cursor);
}

void AbstractTextEditor::handleCursorPositionChanged()
{
    emit cursorPositionChanged(textCursor());
}

void AbstractTextEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu;
    menu.addAction(m_view->getUndoAction());
    menu.addAction(m_view->getRedoAction());
    menu.addSeparator();
    menu.addAction(m_view->getCutAction());
    menu.addAction(m_view->getCopyAction());
    menu.addAction(m_view->getPasteAction());
    menu.exec(event->globalPos());
}

namespace {

// The standard keys of the window's clipboard actions.
bool IsClipboardKey(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Copy)
           || event.matches(QKeySequence::Paste) || event.matches(QKeySequence::SelectAll);
}

// The size of what a paste or drop inserts: its plain text.
qsizetype InsertedSize(const QMimeData& source)
{
    if (source.hasText())
        return source.text().size();
    if (source.hasHtml())
        return QTextDocumentFragment::fromHtml(source.html()).toPlainText().size();
    return 0;
}

// The formats whose text the toolkit reads as HTML on a paste.
bool IsMarkupFormat(const QString& format)
{
    return format == QLatin1String("text/html") || format == QLatin1String("application/x-qrichtext");
}

// The pasted or dropped data with its markup's tables nested no deeper than
// the editor can lay out; null when there is nothing to bound, and then the
// data is taken as it came. The formats keep their order, which the
// toolkit reads its choice from.
std::unique_ptr<QMimeData> WithBoundedTables(const QMimeData& source)
{
    std::unique_ptr<QMimeData> copy;
    const QStringList formats = source.formats();
    for (const QString& format : formats) {
        if (!IsMarkupFormat(format))
            continue;
        const bool html = format == QLatin1String("text/html");
        const QString text = html ? source.html() : QString::fromUtf8(source.data(format));
        const QString bounded = utils::BoundedRichText(text);
        if (bounded == text)
            continue;
        if (copy == nullptr) {
            copy = std::make_unique<QMimeData>();
            for (const QString& each : formats)
                copy->setData(each, source.data(each));
            if (source.hasImage())
                copy->setImageData(source.imageData());
        }
        if (html)
            copy->setHtml(bounded);
        else
            copy->setData(format, bounded.toUtf8());
    }
    return copy;
}

} // namespace

QAction* AbstractTextEditor::actionForKey(const QKeyEvent& event) const
{
    if (event.matches(QKeySequence::Cut))
        return m_cutAction;
    if (event.matches(QKeySequence::Copy))
        return m_copyAction;
    if (event.matches(QKeySequence::Paste))
        return m_pasteAction;
    if (event.matches(QKeySequence::SelectAll))
        return m_selectAllAction;
    return nullptr;
}

bool AbstractTextEditor::event(QEvent* event)
{
    // Claimed while the editor has the focus, also when it is read-only, so
    // that the key comes here once rather than to the window's shortcut in
    // one state and to the widget's own handling in another.
    if (event->type() == QEvent::ShortcutOverride && IsClipboardKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return AbstractTextReader::event(event);
}

void AbstractTextEditor::keyPressEvent(QKeyEvent* event)
{
    if (!IsClipboardKey(*event)) {
        AbstractTextReader::keyPressEvent(event);
        return;
    }
    // The widget's own handling would pass the text unreported; a disabled
    // action drops the key.
    event->accept();
    QAction* action = actionForKey(*event);
    if (action != nullptr && action->isEnabled())
        action->trigger();
}

QMimeData* AbstractTextEditor::createMimeDataFromSelection() const
{
    // Empty rather than null: every caller of the toolkit takes what it gets.
    if (!isCopyAllowed())
        return new QMimeData;
    return AbstractTextReader::createMimeDataFromSelection();
}

bool AbstractTextEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return isPasteAllowed() && AbstractTextReader::canInsertFromMimeData(source);
}

void AbstractTextEditor::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || !isPasteAllowed())
        return;
    // Text dragged within the editor neither leaves nor enters it.
    if (isOwnDrag(source)) {
        markOwnDragDropped();
        AbstractTextReader::insertFromMimeData(source);
        return;
    }
    // The toolkit crashes on data that holds no format at all, which is
    // what this editor offers the selection clipboard while copying is not
    // allowed; a paste or a middle click reaches here without asking first.
    if (!AbstractTextReader::canInsertFromMimeData(source))
        return;
    const std::unique_ptr<QMimeData> bounded = WithBoundedTables(*source);
    if (bounded != nullptr)
        source = bounded.get();
    const qsizetype size = InsertedSize(*source);
    AbstractTextReader::insertFromMimeData(source);
    emit pasteBytesFromClipboard(SizeOut(size));
}
