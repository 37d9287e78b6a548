/*
 * Adds to the shared text editor the commands that go through a prompt, a dialog or a file. Find,
 * replace and spelling run as child dialogs, and a picture is read from disk and inserted by name.
 * A table comes from an inserter registered for the whole process, and a table column's width is
 * asked for and stored as a fixed length. The commands that prompt hold QPointer guards and check
 * them again afterwards, since the editor or the table may be gone when the prompt returns.
 */
#include "texteditor.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QTextImageFormat>
#include <QTextTable>
#include <QtDebug>

#include "finddialog.h"
#include "prompter.h"
#include "replacedialog.h"
#include "runchild.h"
#include "settings.h"
#include "spellcheckerdialog.h"

namespace {

// The range of a column width in the prompt and in the stored format, from 20 to 9999.
constexpr int MinimumColumnWidth = 20;
constexpr int MaximumColumnWidth = 9999;

// The start directories of the picture dialog, shared by every editor of the
// process: the directory of the last picture inserted, the user's own
// picture directory and the working directory.
QString& DefaultPictureDirectory()
{
    static QString directory;
    return directory;
}

const QString& HomePictureDirectory()
{
    // Read from the settings once, at the first call; a later change to the setting is not seen by
    // this process.
    static const QString directory = Settings().getHomePictureDirectory();
    return directory;
}

const QString& CurrentDirectory()
{
    static const QString directory = QStringLiteral(".");
    return directory;
}

// What asks for a new table's shape and inserts it, registered at start-up.
TextEditor::InsertTable& TableInserter()
{
    // Null until SetTableInserter is called; insertTable does nothing while it is null.
    static TextEditor::InsertTable inserter = nullptr;
    return inserter;
}

// Falls back from the last directory to the home picture directory to "."; for example, if the
// last directory has been deleted since, it is cleared and the home directory is used, or "." when
// that setting is empty.
QString PictureStartDirectory()
{
    QString& last = DefaultPictureDirectory();
    if (!last.isEmpty()) {
        if (QFileInfo(last).isDir())
            return last;
        last.clear();
    }
    return HomePictureDirectory().isEmpty() ? CurrentDirectory() : HomePictureDirectory();
}

} // namespace

TextEditor::TextEditor(AbstractTextEditorView* view)
    : AbstractTextEditor(view)
{
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colors = palette();
    // All three colour groups get the same colours, so a selection looks the same whether the
    // editor has focus, has lost it or is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::Highlight, Qt::lightGray);
        colors.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(colors);
}

TextEditor::~TextEditor()
{
    SearchDialog::CloseAllOver(*this);
}

void TextEditor::findText()
{
    RunChild(new FindDialog(*this, this));
}

void TextEditor::insertPicture()
{
    // The editor may be deleted while the prompt is open, so the guard is checked before anything
    // touches the editor again.
    const QPointer<TextEditor> self(this);
    const QString fileName = utils::Prompter::instance().getOpenFileName(
        this, tr("SelectPicture"), PictureStartDirectory(), tr("PictureFiles"));
    if (self.isNull() || fileName.isEmpty())
        return;
    const QFileInfo file(fileName);
    // Only an ordinary file: a device or a pipe would never end.
    if (!file.exists() || !file.isFile())
        return;
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (image.isNull())
        return;

    QTextImageFormat format;
    format.setWidth(image.width());
    format.setHeight(image.height());
    // The "pictures" prefix is resolved through the search path that is given this picture's
    // directory below.
    format.setName(QStringLiteral("pictures:") + file.fileName());
    QTextCursor cursor = textCursor();
    cursor.insertImage(format);
    setTextCursor(cursor);

    // The document keeps only the picture's name: its directory must be
    // searched for this and every later document to show it.
    const QString directory = file.absoluteDir().canonicalPath();
    Settings settings;
    // A directory that is already in the settings is not added to the search path here again.
    if (!settings.getPictureDirectories().contains(directory)) {
        settings.addPictureDirectory(directory);
        QDir::addSearchPath(QStringLiteral("pictures"), directory);
    }
    // Becomes the start directory of the next picture dialog in any editor.
    DefaultPictureDirectory() = directory;
}

void TextEditor::insertTable()
{
    if (TableInserter() != nullptr)
        TableInserter()(*this);
}

void TextEditor::SetTableInserter(InsertTable inserter)
{
    TableInserter() = inserter;
}

void TextEditor::setColumnWidth()
{
    const QTextCursor cursor = textCursor();
    // Guarded, since the table may leave the document while the width prompt is open.
    const QPointer<QTextTable> table = cursor.currentTable();
    if (table.isNull())
        return;
    // A cursor outside any cell gives a negative column.
    const int column = table->cellAt(cursor).column();
    if (column < 0)
        return;
    QList<QTextLength> widths = table->format().columnWidthConstraints();
    int start = MinimumColumnWidth;
    // The prompt starts at the column's fixed width, clamped into range; a column with no width,
    // or with a percentage or variable width, starts at 20, and a fixed width of 12 also starts at
    // 20.
    if (column < widths.size() && widths.at(column).type() == QTextLength::FixedLength)
        start = std::clamp(static_cast<int>(widths.at(column).rawValue()), MinimumColumnWidth,
                           MaximumColumnWidth);

    const QPointer<TextEditor> self(this);
    const std::optional<int> width = utils::Prompter::instance().getInt(
        this, AbstractTextEditor::tr("SetColumnWidthDialogTitle"), QString(), start,
        MinimumColumnWidth, MaximumColumnWidth, 1);
    if (self.isNull() || table.isNull() || !width)
        return;
    QTextTableFormat format = table->format();
    // Read again, because the format may have changed while the prompt was open.
    widths = format.columnWidthConstraints();
    // A table that came without a width for every column (pasted HTML, for
    // one) leaves the columns before this one to the layout.
    while (widths.size() <= column)
        widths.append(QTextLength());
    // Clamped, so the stored width stays between 20 and 9999 whatever the prompt returns.
    widths[column] = QTextLength(QTextLength::FixedLength,
                                 std::clamp(*width, MinimumColumnWidth, MaximumColumnWidth));
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);
}

void TextEditor::replaceText()
{
    RunChild(new ReplaceDialog(*this, this));
}

void TextEditor::checkSpelling()
{
    const QTextCursor remembered = textCursor();
    // The dialog moves the editor's cursor onto each word it stops on; the earlier cursor is put
    // back afterwards, unless RunChild returns false.
    if (!RunChild(new SpellCheckerDialog(*this, this)))
        return;
    setTextCursor(remembered);
    ensureCursorVisible();
}

void TextEditor::hidePane()
{
    hide();
}

void TextEditor::showPane()
{
    // Each time the pane is shown, it starts at the top of the document.
    moveCursor(QTextCursor::Start);
    ensureCursorVisible();
    show();
}

void TextEditor::resetPane()
{
    clear();
}
