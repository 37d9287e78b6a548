// The editor as its window drives it: character, paragraph, list and table
// commands, pictures, the clipboard commands, and what the window's Copy and
// Paste actions allow through keys, drags, drops and the selection.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>

#include "editorwindow.h"
#include "inserttabledialog.h"
#include "prompter.h"
#include "settings.h"
#include "nestingdepth.h"
#include "tabledepth.h"
#include "textgestures.h"
#include "utils.h"

namespace {

using editortest::EditorWindow;
using editortest::ProbeEditor;

// Records the range and start value of every whole-number question.
class RangePrompter : public utils::ScriptedPrompter {
public:
    // Records the minimum, maximum and step of each whole-number question, then passes the call on
    // to the scripted prompter so the queued answer is still returned; tests read the recorded
    // ranges afterwards.
    std::optional<int> getInt(QWidget* parent, const QString& title, const QString& label, int value,
                              int minimum, int maximum, int step) override
    {
        ranges.push_back({minimum, maximum, step});
        return ScriptedPrompter::getInt(parent, title, label, value, minimum, maximum, step);
    }
    // Keeps the starting directory each file question was opened in, so a test can check which
    // directory the picture command offers on its next call.
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                            const QString& filter) override
    {
        directories.push_back(directory);
        return ScriptedPrompter::getOpenFileName(parent, caption, directory, filter);
    }

    // One recorded getInt question, in the order of its arguments.
    struct Range {
        int minimum;
        int maximum;
        int step;
    };
    // Entries are appended in call order, so back() is the most recent question.
    std::vector<Range> ranges;
    std::vector<QString> directories;
};

class TextEditorTest : public ::testing::Test {
protected:
    // The table inserter is installed before the window is built, so insertTable opens
    // InsertTableDialog and the dialog tests below can drive it through m_prompter.onDialog.
    void SetUp() override
    {
        TextEditor::SetTableInserter(&InsertTableDialog::InsertInto);
        m_window = std::make_unique<EditorWindow>();
    }

    // The editor is owned by the window, so this pointer is valid only while m_window lives.
    ProbeEditor* editor() const { return m_window->editor(); }
    // Rows are counted from 1 in the window's action order: this file uses 3 for Cut, 4 for Copy,
    // 5 for Paste and 6 for Select All. at() throws on a row out of range instead of reading past
    // the end.
    QAction* action(int row) const
    {
        return m_window->actionsInOrder().at(static_cast<std::size_t>(row - 1));
    }
    QAction* copyAction() const { return action(4); }
    QAction* pasteAction() const { return action(5); }

    // Moves the editor's own cursor, dropping any selection, since setPosition with no mode moves
    // the anchor too.
    void placeCursor(int position)
    {
        QTextCursor cursor = editor()->textCursor();
        cursor.setPosition(position);
        editor()->setTextCursor(cursor);
    }

    // The ASSERT only leaves this helper, not the calling test, which is why some callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    void select(const QString& word)
    {
        const QTextCursor found = editor()->document()->find(word);
        ASSERT_FALSE(found.isNull());
        editor()->setTextCursor(found);
    }

    // Uses a separate cursor so that reading a format never moves the editor's cursor or
    // selection. charFormat gives the format of the character before the position, so position 5
    // in "hello" reads the 'o'.
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(editor()->document());
        cursor.setPosition(position);
        return cursor.charFormat();
    }

    // Declared before m_window, so members are destroyed in reverse order: the window goes first
    // and never outlives the prompter it may call.
    RangePrompter m_prompter;
    std::unique_ptr<EditorWindow> m_window;
};

TEST_F(TextEditorTest, BoldWithoutSelectionFormatsTheWordAndTheTextTypedNext)
{
    // With the cursor at 2, inside "hello", the command must cover the whole word 0..5 and nothing
    // of "world".
    editor()->setPlainText("hello world");
    placeCursor(2);
    editor()->formatBold(true);
    // formatAt(5) reads the 'o' and formatAt(1) the 'h', both bold; formatAt(11) reads the 'd' of
    // "world", which must stay normal.
    EXPECT_EQ(formatAt(5).fontWeight(), 700);
    EXPECT_EQ(formatAt(1).fontWeight(), 700);
    EXPECT_NE(formatAt(11).fontWeight(), 700);
    // The current format is bold too, so text typed at the cursor next comes out bold.
    EXPECT_EQ(editor()->currentCharFormat().fontWeight(), 700);
    editor()->undo();
    EXPECT_NE(formatAt(5).fontWeight(), 700);
    // A single undo step removes the whole change; nothing else is left on the stack.
    EXPECT_FALSE(editor()->document()->isUndoAvailable());

    editor()->redo();
    // Turning bold off sets weight 400 explicitly rather than only clearing the property.
    editor()->formatBold(false);
    EXPECT_EQ(formatAt(5).fontWeight(), 400);
}

TEST_F(TextEditorTest, EmptyOrUnreadableSizeTextAppliesNothing)
{
    editor()->setPlainText("hello");
    placeCursor(2);
    const QString before = editor()->toHtml();
    // An empty string, a non-number, zero and a negative value must each be rejected without
    // touching the document.
    for (const QString& text : {QString(), QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-3")})
        editor()->formatFontSize(text);
    EXPECT_EQ(editor()->toHtml(), before);
    // Rejected sizes leave no undo step, not even an empty one.
    EXPECT_EQ(editor()->document()->availableUndoSteps(), 0);
    editor()->formatFontSize("14");
    // Position 3 reads the second 'l', inside the word the cursor sits in.
    EXPECT_EQ(formatAt(3).fontPointSize(), 14.0);
}

TEST_F(TextEditorTest, ColourNamesAreReadWithoutRegardToCaseOrBlanks)
{
    editor()->setPlainText("hello");
    placeCursor(2);
    // The name is read with its blank and capitals ignored, as a named colour; the expected value
    // is the one Qt gives that name.
    editor()->formatFontColor("Dark Red");
    EXPECT_EQ(formatAt(3).foreground().color(), QColor(0x8b, 0, 0));
    editor()->formatFontColor("#00ff00");
    EXPECT_EQ(formatAt(3).foreground().color(), QColor(0, 0xff, 0));
    // An unknown name keeps the colour set before rather than resetting it.
    editor()->formatFontColor("no such colour");
    EXPECT_EQ(formatAt(3).foreground().color(), QColor(0, 0xff, 0));
}

TEST_F(TextEditorTest, IndentTwiceThenDecreaseThreeTimesEndsAtZero)
{
    editor()->setPlainText("paragraph");
    editor()->formatIncreaseIndent();
    editor()->formatIncreaseIndent();
    EXPECT_EQ(editor()->textCursor().blockFormat().indent(), 2);
    editor()->formatDecreaseIndent();
    editor()->formatDecreaseIndent();
    EXPECT_EQ(editor()->textCursor().blockFormat().indent(), 0);
    // The revision is taken at indent 0 so the test can show that one more decrease does not
    // change the document at all.
    const int revision = editor()->document()->revision();
    editor()->formatDecreaseIndent();
    EXPECT_EQ(editor()->textCursor().blockFormat().indent(), 0);
    EXPECT_EQ(editor()->document()->revision(), revision);
}

TEST_F(TextEditorTest, FormatListKeepsTheListIndentWhenTheStyleChanges)
{
    editor()->setPlainText("item");
    editor()->formatIncreaseIndent();
    // After one indent the paragraph has block indent 1; the new list is expected one level
    // deeper, at 2, while the block keeps its own indent of 1.
    editor()->formatTextListDecimal(true);
    const QTextList* list = editor()->textCursor().currentList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(list->format().indent(), 2);
    EXPECT_EQ(editor()->textCursor().blockFormat().indent(), 1);

    // Switching style on an existing list keeps its indent of 2 instead of recomputing it.
    editor()->formatTextListSquare(true);
    list = editor()->textCursor().currentList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListSquare);
    EXPECT_EQ(list->format().indent(), 2);

    const QString before = editor()->toHtml();
    // Passing false with a disc style leaves the document exactly as it was.
    editor()->formatTextListDisc(false);
    EXPECT_EQ(editor()->toHtml(), before);
}

TEST_F(TextEditorTest, NoTextListTakesAnItemOutWithIndentZeroAndLeavesPlainTextAlone)
{
    editor()->setPlainText("plain");
    editor()->formatIncreaseIndent();
    // Removing a list where there is none must change nothing, indent included.
    const QString plain = editor()->toHtml();
    editor()->unformatTextList();
    EXPECT_EQ(editor()->toHtml(), plain);

    editor()->formatTextListLowerRoman(true);
    ASSERT_NE(editor()->textCursor().currentList(), nullptr);
    editor()->unformatTextList();
    EXPECT_EQ(editor()->textCursor().currentList(), nullptr);
    // Taking the item out of the list also brings the paragraph back to indent 0.
    EXPECT_EQ(editor()->textCursor().blockFormat().indent(), 0);
}

// One list-insertion slot, taken as a member-function pointer, and the list style it must create.
struct InsertListCase {
    void (AbstractTextEditor::*slot)();
    QTextListFormat::Style style;
};

class InsertListTest : public TextEditorTest, public ::testing::WithParamInterface<InsertListCase> {};

TEST_P(InsertListTest, InsertsANewItemOfItsStyleOneIndentDeeperInOneStep)
{
    editor()->setPlainText("text");
    editor()->formatIncreaseIndent();
    const QString before = editor()->toHtml();
    (editor()->*GetParam().slot)();
    const QTextList* list = editor()->textCursor().currentList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), GetParam().style);
    // The item is one indent deeper than the paragraph it came from: paragraph indent 1 gives list
    // indent 2.
    EXPECT_EQ(list->format().indent(), 2);
    // A new paragraph is added for the item, so one block becomes two.
    EXPECT_EQ(editor()->document()->blockCount(), 2);
    editor()->undo();
    // Undo must restore the exact earlier document in one step.
    EXPECT_EQ(editor()->toHtml(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, InsertListTest,
    ::testing::Values(InsertListCase{&AbstractTextEditor::insertTextListDisc, QTextListFormat::ListDisc},
                      InsertListCase{&AbstractTextEditor::insertTextListCircle, QTextListFormat::ListCircle},
                      InsertListCase{&AbstractTextEditor::insertTextListSquare, QTextListFormat::ListSquare},
                      InsertListCase{&AbstractTextEditor::insertTextListDecimal, QTextListFormat::ListDecimal},
                      InsertListCase{&AbstractTextEditor::insertTextListLowerAlpha,
                                     QTextListFormat::ListLowerAlpha},
                      InsertListCase{&AbstractTextEditor::insertTextListUpperAlpha,
                                     QTextListFormat::ListUpperAlpha},
                      InsertListCase{&AbstractTextEditor::insertTextListLowerRoman,
                                     QTextListFormat::ListLowerRoman},
                      InsertListCase{&AbstractTextEditor::insertTextListUpperRoman,
                                     QTextListFormat::ListUpperRoman}));

TEST_F(TextEditorTest, InsertListMakesTheSelectedParagraphsTheListAndKeepsTheirText)
{
    editor()->setPlainText("first line\nsecond line\nthird line");
    const QString before = editor()->toHtml();
    // From inside the first paragraph to inside the second.
    QTextCursor cursor = editor()->textCursor();
    // "first line\n" takes positions 0 to 10 and the second block starts at 11, so 6 is inside
    // "first" and 17 is just after "second": the selection touches blocks 0 and 1 only.
    cursor.setPosition(6);
    cursor.setPosition(17, QTextCursor::KeepAnchor);
    editor()->setTextCursor(cursor);
    editor()->insertTextListDecimal();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("first line\nsecond line\nthird line"));
    ASSERT_EQ(editor()->document()->blockCount(), 3);
    const QTextList* first = editor()->document()->findBlockByNumber(0).textList();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->format().style(), QTextListFormat::ListDecimal);
    // Both touched paragraphs join the same list object, not two lists.
    EXPECT_EQ(editor()->document()->findBlockByNumber(1).textList(), first);
    // The third paragraph lies outside the selection and stays out of the list.
    EXPECT_EQ(editor()->document()->findBlockByNumber(2).textList(), nullptr);
    editor()->undo();
    EXPECT_EQ(editor()->toHtml(), before);
}

TEST_F(TextEditorTest, HorizontalRuleAndLineBreakAreUndoneInOneStep)
{
    editor()->setPlainText("above");
    editor()->moveCursor(QTextCursor::End);
    const QString before = editor()->toHtml();
    editor()->insertHorizontalRuler();
    bool hasRule = false;
    // The rule is recognised by the trailing horizontal ruler width property on some block,
    // wherever the command put it.
    for (QTextBlock block = editor()->document()->begin(); block.isValid(); block = block.next())
        hasRule = hasRule || block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    EXPECT_TRUE(hasRule);
    editor()->undo();
    EXPECT_EQ(editor()->toHtml(), before);
    // The rule and its line break go in one undo step, so after one undo nothing is left to undo.
    EXPECT_FALSE(editor()->document()->isUndoAvailable());
}

// A table with the cursor in one cell, the command, and the table's shape after.
struct TableCase {
    // Shape of the table before the command.
    int rows;
    int columns;
    // Cell the cursor is placed in before the command runs.
    int row;
    int column;
    // Table command under test, called through a member-function pointer.
    void (AbstractTextEditor::*command)();
    // Expected shape after the command.
    int rowsAfter;
    int columnsAfter;
};

class TableCommandTest : public TextEditorTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableCommandTest, ChangesTheTableAtTheCursorButNeverItsFirstRowOrColumn)
{
    const TableCase& c = GetParam();
    QTextCursor cursor = editor()->textCursor();
    QTextTable* table = cursor.insertTable(c.rows, c.columns);
    // Each cell gets text such as "r0c0" so the test can tell whether the first cell survived.
    for (int row = 0; row < c.rows; ++row) {
        for (int column = 0; column < c.columns; ++column)
            table->cellAt(row, column).firstCursorPosition().insertText(QStringLiteral("r%1c%2").arg(row).arg(column));
    }
    editor()->setTextCursor(table->cellAt(c.row, c.column).firstCursorPosition());
    (editor()->*c.command)();
    EXPECT_EQ(table->rows(), c.rowsAfter);
    EXPECT_EQ(table->columns(), c.columnsAfter);
    // Whatever the command does, cell (0,0) must still hold its original text.
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), "r0c0");
}

// Cases as rows, columns, cursor row, cursor column, command, rows after, columns after. A delete
// in row 0 or column 0 leaves the table unchanged, as does one on the only row or column; a delete
// elsewhere removes one; an insert adds one.
INSTANTIATE_TEST_SUITE_P(
    Edges, TableCommandTest,
    ::testing::Values(TableCase{1, 2, 0, 0, &AbstractTextEditor::deleteRows, 1, 2},
                      TableCase{3, 2, 0, 1, &AbstractTextEditor::deleteRows, 3, 2},
                      TableCase{3, 2, 1, 1, &AbstractTextEditor::deleteRows, 2, 2},
                      TableCase{2, 1, 0, 0, &AbstractTextEditor::deleteColumns, 2, 1},
                      TableCase{2, 3, 1, 0, &AbstractTextEditor::deleteColumns, 2, 3},
                      TableCase{2, 3, 1, 1, &AbstractTextEditor::deleteColumns, 2, 2},
                      TableCase{2, 2, 1, 0, &AbstractTextEditor::insertRows, 3, 2},
                      TableCase{2, 2, 0, 1, &AbstractTextEditor::insertColumns, 2, 3}));

TEST_F(TextEditorTest, InsertRowInTheLastRowAppendsAtTheEnd)
{
    QTextTable* table = editor()->textCursor().insertTable(2, 1);
    table->cellAt(1, 0).firstCursorPosition().insertText("last");
    editor()->setTextCursor(table->cellAt(1, 0).firstCursorPosition());
    // The cursor is in the last row, so the new row must come after it: "last" stays in row 1 and
    // the new row 2 is empty.
    editor()->insertRows();
    ASSERT_EQ(table->rows(), 3);
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), "last");
    EXPECT_TRUE(table->cellAt(2, 0).firstCursorPosition().block().text().isEmpty());
}

TEST_F(TextEditorTest, TableCommandsOutsideATableDoNothing)
{
    editor()->setPlainText("no table");
    const QString before = editor()->toHtml();
    editor()->insertRows();
    editor()->insertColumns();
    editor()->deleteRows();
    editor()->deleteColumns();
    editor()->setColumnWidth();
    EXPECT_EQ(editor()->toHtml(), before);
    // setColumnWidth outside a table must not even ask for a number.
    EXPECT_TRUE(m_prompter.calls.empty());
}

TEST_F(TextEditorTest, AcceptedTableDialogInsertsCentredTableWithWidthsAndBorders)
{
    // Answers only an InsertTableDialog; any other dialog is rejected. The values set here are
    // what the inserted table is checked against below.
    m_prompter.onDialog = [](QDialog& dialog) {
        auto* table = dynamic_cast<InsertTableDialog*>(&dialog);
        if (table == nullptr)
            return int(QDialog::Rejected);
        table->getRowsSpinBox()->setValue(2);
        table->getColumnsSpinBox()->setValue(3);
        const QStringList widths{"100", "150", "200"};
        for (int i = 0; i < widths.size(); ++i)
            table->getColumnsListWidget()->item(i)->setText(widths.at(i));
        // The test expects combo index 2 to give a horizontally centred table.
        table->getAlignmentComboBox()->setCurrentIndex(2);
        table->getCellPaddingSpinBox()->setValue(1);
        table->getCellSpacingSpinBox()->setValue(1);
        return int(QDialog::Accepted);
    };
    editor()->insertTable();
    const QTextTable* table = editor()->textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    const QTextTableFormat format = table->format();
    EXPECT_EQ(format.alignment(), Qt::AlignHCenter);
    EXPECT_EQ(format.cellPadding(), 1.0);
    EXPECT_EQ(format.cellSpacing(), 1.0);
    // Each text typed into the column list becomes a fixed width for its column, in order.
    EXPECT_EQ(format.columnWidthConstraints(),
              (QList<QTextLength>{QTextLength(QTextLength::FixedLength, 100),
                                  QTextLength(QTextLength::FixedLength, 150),
                                  QTextLength(QTextLength::FixedLength, 200)}));
    // A cell border of 1 is expected on every side of every one of the six cells.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QTextTableCellFormat cell = table->cellAt(row, column).format().toTableCellFormat();
            EXPECT_EQ(cell.leftBorder(), 1.0);
            EXPECT_EQ(cell.rightBorder(), 1.0);
            EXPECT_EQ(cell.topBorder(), 1.0);
            EXPECT_EQ(cell.bottomBorder(), 1.0);
        }
    }
}

TEST_F(TextEditorTest, CancelledTableDialogInsertsNothing)
{
    // No dialog script is set here, and the document must come out unchanged.
    editor()->setPlainText("text");
    const QString before = editor()->toHtml();
    editor()->insertTable();
    EXPECT_EQ(editor()->toHtml(), before);
}

TEST_F(TextEditorTest, ColumnWidthIsAskedAsAWholeNumberFrom20To9999)
{
    QTextTableFormat format;
    // Two fixed widths of 100; the cursor goes into the second column, which alone should change.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                      QTextLength(QTextLength::FixedLength, 100)});
    QTextTable* table = editor()->textCursor().insertTable(1, 2, format);
    editor()->setTextCursor(table->cellAt(0, 1).firstCursorPosition());
    // The queued 250 is the answer to the width question.
    m_prompter.numbers.push_back(250);
    editor()->setColumnWidth();
    // Exactly one question is asked, with range 20 to 9999 in steps of 1.
    ASSERT_EQ(m_prompter.ranges.size(), 1u);
    EXPECT_EQ(m_prompter.ranges[0].minimum, 20);
    EXPECT_EQ(m_prompter.ranges[0].maximum, 9999);
    EXPECT_EQ(m_prompter.ranges[0].step, 1);
    EXPECT_EQ(m_prompter.calls.back().title, "Set Column Width");
    // Only column 1 takes the new width; column 0 keeps 100.
    EXPECT_EQ(table->format().columnWidthConstraints(),
              (QList<QTextLength>{QTextLength(QTextLength::FixedLength, 100),
                                  QTextLength(QTextLength::FixedLength, 250)}));

    const QString before = editor()->toHtml();
    // The number queue is now empty, and this second call must leave the document as it was.
    editor()->setColumnWidth();
    EXPECT_EQ(editor()->toHtml(), before);
}

TEST_F(TextEditorTest, ColumnWidthBeyondAShortWidthListExtendsItWithVariableWidths)
{
    QTextTableFormat format;
    // One width for a three-column table: setting column 2 must first pad the list.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 50)});
    QTextTable* table = editor()->textCursor().insertTable(1, 3, format);
    editor()->setTextCursor(table->cellAt(0, 2).firstCursorPosition());
    m_prompter.numbers.push_back(120);
    editor()->setColumnWidth();
    // The missing column 1 gets a default QTextLength, a variable width, and column 2 gets the
    // fixed 120.
    EXPECT_EQ(table->format().columnWidthConstraints(),
              (QList<QTextLength>{QTextLength(QTextLength::FixedLength, 50), QTextLength(),
                                  QTextLength(QTextLength::FixedLength, 120)}));
}

TEST_F(TextEditorTest, PictureFromANewDirectoryIsNamedBySearchPathAndItsDirectoryRemembered)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // canonicalPath resolves symlinks in the temporary path, so comparisons match the form the
    // settings are expected to store.
    const QString canonical = QDir(directory.path()).canonicalPath();
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(directory.filePath("photo.png")));
    // Settings persist between tests, so the directory must not be known beforehand or the check
    // below would prove nothing.
    ASSERT_FALSE(Settings().getPictureDirectories().contains(canonical));

    m_prompter.fileNames.push_back(directory.filePath("photo.png"));
    editor()->insertPicture();

    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    ASSERT_TRUE(format.isValid());
    // The picture is referenced by the "pictures:" search-path prefix and its file name, not by
    // its full path.
    EXPECT_EQ(format.name(), "pictures:photo.png");
    // Width and height come from the image itself: 7 by 5 pixels.
    EXPECT_EQ(format.width(), 7.0);
    EXPECT_EQ(format.height(), 5.0);
    EXPECT_TRUE(Settings().getPictureDirectories().contains(canonical));
    EXPECT_TRUE(QDir::searchPaths("pictures").contains(canonical));
    // The picture is not embedded as base64 in the markup; it is found again through the search
    // path.
    EXPECT_FALSE(editor()->toHtml().contains("base64"));
    // Painting resolves the name through the search path: the red picture shows.
    m_window->show();
    // Grabbing the viewport paints it, so a red pixel can only appear if the name was resolved to
    // the file.
    const QImage painted = editor()->viewport()->grab().toImage();
    bool red = false;
    for (int y = 0; y < painted.height() && !red; ++y) {
        for (int x = 0; x < painted.width() && !red; ++x)
            red = painted.pixelColor(x, y) == QColor(Qt::red);
    }
    EXPECT_TRUE(red);
    const QVariant resolved =
        editor()->document()->resource(QTextDocument::ImageResource, QUrl("pictures:photo.png"));
    EXPECT_EQ(resolved.value<QImage>().size(), QSize(7, 5));

    // An empty file name cancels the second question; the test only wants to see where it started.
    m_prompter.fileNames.push_back(QString());
    editor()->insertPicture();
    ASSERT_EQ(m_prompter.directories.size(), 2u);
    // The second question opens in the directory remembered from the first picture.
    EXPECT_EQ(m_prompter.directories.back(), canonical);
    EXPECT_EQ(m_prompter.calls.back().title, "Select Picture");
    // The file filter begins with the picture formats, bitmaps first.
    EXPECT_TRUE(m_prompter.calls.back().text.startsWith("Picture Files (*.bmp"));
}

TEST_F(TextEditorTest, UnreadablePictureIsNotInserted)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QFile notAnImage(directory.filePath("broken.png"));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("not a picture");
    notAnImage.close();
    // Three names that cannot be read as pictures: a file that is not an image, a file that does
    // not exist, and a device that is not a regular file.
    for (const QString& name : {directory.filePath("broken.png"), directory.filePath("missing.png"),
                                QStringLiteral("/dev/zero")})
        m_prompter.fileNames.push_back(name);
    // One insertPicture call per queued name.
    for (int i = 0; i < 3; ++i)
        editor()->insertPicture();
    EXPECT_TRUE(editor()->document()->isEmpty());
    // A failed picture does not add its directory to the remembered ones.
    EXPECT_FALSE(Settings().getPictureDirectories().contains(QDir(directory.path()).canonicalPath()));
}

TEST_F(TextEditorTest, PasteWithAnEmptyClipboardOrWithoutTheRightToPasteDoesNothing)
{
    editor()->setPlainText("text");
    // With an empty clipboard, paste must neither change the text nor report anything.
    QApplication::clipboard()->clear();
    QSignalSpy spy(editor(), &AbstractTextEditor::pasteBytesFromClipboard);
    const QString before = editor()->toHtml();
    editor()->pasteFromClipboard();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(editor()->toHtml(), before);

    // Text with non-ASCII letters and an emoji outside the basic plane, to test the reported size.
    QApplication::clipboard()->setText(QStringLiteral("Grüße \U0001F600"));
    // With Paste disabled the command must do nothing even though the clipboard has text.
    pasteAction()->setEnabled(false);
    editor()->pasteFromClipboard();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(editor()->toHtml(), before);

    pasteAction()->setEnabled(true);
    editor()->pasteFromClipboard();
    ASSERT_EQ(spy.count(), 1);
    // 8 is the UTF-16 length of the text: six units for "Grüße " and two for the emoji's surrogate
    // pair; its UTF-8 length would be 12.
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 8u);
    EXPECT_TRUE(editor()->toPlainText().contains(QStringLiteral("Grüße \U0001F600")));
}

TEST_F(TextEditorTest, CutReportsTheSizeCutAndNeedsTheRightToCopy)
{
    editor()->setPlainText("keep remove");
    select("remove");
    QSignalSpy spy(editor(), &AbstractTextEditor::cutBytesToClipboard);
    // Cut needs the right to copy: with Copy disabled the text stays and no signal is sent.
    copyAction()->setEnabled(false);
    editor()->cutToClipboard();
    EXPECT_EQ(editor()->toPlainText(), "keep remove");
    EXPECT_EQ(spy.count(), 0);

    copyAction()->setEnabled(true);
    editor()->cutToClipboard();
    EXPECT_EQ(editor()->toPlainText(), "keep ");
    ASSERT_EQ(spy.count(), 1);
    // 6 is the length of "remove", the text that was cut.
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 6u);
    EXPECT_EQ(QApplication::clipboard()->text(), "remove");
}

TEST_F(TextEditorTest, ClipboardKeysAreDroppedWhileTheirActionIsDisabled)
{
    editor()->setPlainText("alpha beta");
    editor()->setFocus();
    QApplication::clipboard()->setText("before");
    ASSERT_NO_FATAL_FAILURE(select("beta"));
    copyAction()->setEnabled(false);
    // The key is sent to the editor, but nothing may reach the clipboard while the Copy action is
    // off.
    QTest::keySequence(editor(), QKeySequence::Copy);
    ASSERT_EQ(QApplication::clipboard()->text(), "before");
    // Cut by key is refused too while Copy is off; neither the text nor the clipboard changes.
    QTest::keySequence(editor(), QKeySequence::Cut);
    ASSERT_EQ(editor()->toPlainText(), "alpha beta");
    ASSERT_EQ(QApplication::clipboard()->text(), "before");

    pasteAction()->setEnabled(false);
    editor()->moveCursor(QTextCursor::End);
    // The cursor is at the end, so an allowed paste would append "before" right after "beta".
    QTest::keySequence(editor(), QKeySequence::Paste);
    ASSERT_EQ(editor()->toPlainText(), "alpha beta");

    pasteAction()->setEnabled(true);
    QTest::keySequence(editor(), QKeySequence::Paste);
    // Once Paste is enabled, the same key appends the clipboard text with no space.
    ASSERT_EQ(editor()->toPlainText(), "alpha betabefore");
    copyAction()->setEnabled(true);
    ASSERT_NO_FATAL_FAILURE(select("alpha"));
    QTest::keySequence(editor(), QKeySequence::Copy);
    ASSERT_EQ(QApplication::clipboard()->text(), "alpha");
}

TEST_F(TextEditorTest, SelectionGivesNoDataWhileCopyingIsNotAllowed)
{
    editor()->setPlainText("secret text");
    select("secret");
    copyAction()->setEnabled(false);
    // Even when copying is refused the editor returns a mime object, just one with no formats;
    // unique_ptr owns it.
    const std::unique_ptr<QMimeData> denied(editor()->createMimeDataFromSelection());
    ASSERT_NE(denied, nullptr);
    EXPECT_TRUE(denied->formats().isEmpty());
    copyAction()->setEnabled(true);
    const std::unique_ptr<QMimeData> allowed(editor()->createMimeDataFromSelection());
    EXPECT_EQ(allowed->text(), "secret");
}

TEST_F(TextEditorTest, DropsAndSelectionPastesChangeNothingWhilePastingIsNotAllowed)
{
    m_window->show();
    editor()->setPlainText("original");
    const QString before = editor()->toHtml();
    QMimeData data;
    data.setText("dropped");
    data.setHtml("<b>dropped</b>");
    pasteAction()->setEnabled(false);
    // The editor says it cannot take the data, and both a drop and a direct insert must leave the
    // document alone.
    EXPECT_FALSE(editor()->canInsertFromMimeData(&data));
    textgestures::Drop(editor(), data);
    editor()->insertFromMimeData(&data);
    EXPECT_EQ(editor()->toHtml(), before);

    pasteAction()->setEnabled(true);
    EXPECT_TRUE(editor()->canInsertFromMimeData(&data));
    // The same drop goes through once Paste is enabled.
    textgestures::Drop(editor(), data);
    EXPECT_TRUE(editor()->toPlainText().contains("dropped"));
}

// The markup of the fuzz campaign that hung the editor: tables opened inside
// a cell of the one before, twenty deep and never closed.
QString TwentyNestedTables()
{
    // Each level opens a table with a cell and a word w1 to w20, and none is closed, so each table
    // sits inside the last cell of the one before.
    QString html;
    for (int level = 1; level <= 20; ++level)
        html += QStringLiteral("<table border=1><tr><td>w%1 ").arg(level);
    return html;
}

// A markup gesture: a readable test name, the MIME type the markup is offered under, and whether
// it is dropped instead of pasted.
struct DeepTablesCase {
    const char* name;
    const char* format;
    bool drop;
};

// gtest calls this to print a parameter, so failures show the case name instead of raw bytes.
void PrintTo(const DeepTablesCase& c, std::ostream* out)
{
    *out << c.name;
}

// Pastes or drops markup in the case's format after a word of the editor's;
// a paste offers plain text beside it. The signals the editor sent.
class MarkupGesture : public TextEditorTest, public ::testing::WithParamInterface<DeepTablesCase> {
protected:
    // The spy exists before the gesture so it catches the paste signal, and it is returned by
    // unique_ptr because QSignalSpy cannot be copied.
    std::unique_ptr<QSignalSpy> pasteOrDrop(const QByteArray& markup, const QString& plain)
    {
        const DeepTablesCase& c = GetParam();
        m_window->show();
        editor()->setPlainText("before ");
        editor()->moveCursor(QTextCursor::End);
        editor()->setFocus();
        auto pasted = std::make_unique<QSignalSpy>(editor(), &AbstractTextEditor::pasteBytesFromClipboard);
        // Heap-allocated because QClipboard::setMimeData takes ownership; a drop does not, so that
        // branch deletes it itself.
        auto* data = new QMimeData;
        data->setData(QLatin1String(c.format), markup);
        if (c.drop) {
            textgestures::Drop(editor(), *data);
            delete data;
        } else {
            // A paste also offers the plain text beside the markup.
            data->setText(plain);
            QApplication::clipboard()->setMimeData(data);
            editor()->pasteFromClipboard();
            // The clipboard is cleared so the data does not carry over into later tests.
            QApplication::clipboard()->clear();
        }
        return pasted;
    }
};

using DeepTables = MarkupGesture;

// Laid out as they came, such tables take minutes: the paste or drop would
// hang the window. The tables below the limit go, every word stays.
TEST_P(DeepTables, ArePastedAndDroppedWithTheirTextAndWithoutHanging)
{
    const std::unique_ptr<QSignalSpy> pasted = pasteOrDrop(TwentyNestedTables().toUtf8(), QStringLiteral("twenty words"));
    // Exactly one paste is reported, whether the markup came by paste or by drop.
    ASSERT_EQ(pasted->count(), 1);
    if (!GetParam().drop) {
        // 12 is the length of "twenty words", the plain text offered beside the markup, so a paste
        // reports the size of the text part rather than the markup.
        EXPECT_EQ(pasted->at(0).at(0).toUInt(), 12u);
    }
    // Layout is what took the time: the window draws the whole result.
    QCoreApplication::processEvents();
    // Grabbing the whole window forces the result to be laid out and painted.
    EXPECT_FALSE(m_window->grab().isNull());
    // Tables deeper than utils::MaxTableNesting are removed, however deep the markup went.
    EXPECT_LE(tabledepth::DeepestTable(*editor()->document()), utils::MaxTableNesting);
    const QString text = editor()->toPlainText();
    // Every word w1 to w20 survives even where its table was removed; the level is printed on
    // failure.
    for (int level = 1; level <= 20; ++level)
        EXPECT_TRUE(text.contains(QStringLiteral("w%1").arg(level))) << level;
}

INSTANTIATE_TEST_SUITE_P(Table, DeepTables, ::testing::Values(
    DeepTablesCase{"HTML pasted", "text/html", false},
    DeepTablesCase{"HTML dropped", "text/html", true},
    DeepTablesCase{"toolkit rich text dropped", "application/x-qrichtext", true}));

using DeepElements = MarkupGesture;

// Lists nested thousands of levels deep take the toolkit seconds to read:
// pasted or dropped, they come in no deeper than the bound, every word kept.
TEST_P(DeepElements, ArePastedAndDroppedBoundedWithTheirText)
{
    const std::unique_ptr<QSignalSpy> pasted =
        pasteOrDrop(nestingdepth::NestedLists(nestingdepth::WindowLevels).toUtf8(), QStringLiteral("deep words"));
    ASSERT_EQ(pasted->count(), 1);
    // Lists come in no deeper than utils::MaxIndentNesting but still nested, deeper than one
    // level.
    EXPECT_LE(nestingdepth::DeepestList(*editor()->document()), utils::MaxIndentNesting);
    EXPECT_GT(nestingdepth::DeepestList(*editor()->document()), 1);
    EXPECT_TRUE(nestingdepth::HoldsEveryLevel(editor()->toPlainText()));
}

INSTANTIATE_TEST_SUITE_P(Element, DeepElements, ::testing::Values(
    DeepTablesCase{"HTML pasted", "text/html", false},
    DeepTablesCase{"HTML dropped", "text/html", true},
    DeepTablesCase{"toolkit rich text dropped", "application/x-qrichtext", true}));

// What an editor without the right to copy offers the selection clipboard
// holds no format at all; a middle click pastes it into an editor that may
// paste, where the toolkit would crash on it.
TEST_F(TextEditorTest, SelectionOfAnEditorThatMayNotCopyPastesNothing)
{
    editor()->setPlainText("secret text");
    ASSERT_NO_FATAL_FAILURE(select("secret"));
    copyAction()->setEnabled(false);
    // With Copy disabled, the selection offers a mime object with no formats at all.
    const std::unique_ptr<QMimeData> offered(editor()->createMimeDataFromSelection());
    ASSERT_NE(offered, nullptr);
    ASSERT_TRUE(offered->formats().isEmpty());

    pasteAction()->setEnabled(true);
    editor()->moveCursor(QTextCursor::End);
    QSignalSpy pasted(editor(), &AbstractTextEditor::pasteBytesFromClipboard);
    // Inserting that empty object into an editor allowed to paste must change nothing and report
    // no paste.
    editor()->insertFromMimeData(offered.get());
    EXPECT_EQ(editor()->toPlainText(), "secret text");
    EXPECT_EQ(pasted.count(), 0);
}

TEST_F(TextEditorTest, OffscreenPlatformHasNoSelectionClipboard)
{
    // The selection clipboard and middle-click paste go through the same
    // hooks as drops; this platform cannot show them, an X11 run can.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "not the offscreen platform";
    // On the offscreen platform Qt reports no selection clipboard, so the middle-click path can
    // only be tested elsewhere.
    EXPECT_FALSE(QApplication::clipboard()->supportsSelection());
}

TEST_F(TextEditorTest, ShowPaneStartsAtTheTopAndResetPaneClears)
{
    editor()->setPlainText("one\ntwo");
    editor()->moveCursor(QTextCursor::End);
    // The cursor is left at the end before hiding, so showing again must move it back to the
    // start.
    editor()->hidePane();
    EXPECT_TRUE(editor()->isHidden());
    editor()->showPane();
    EXPECT_FALSE(editor()->isHidden());
    EXPECT_EQ(editor()->textCursor().position(), 0);
    editor()->resetPane();
    // resetPane empties the document entirely.
    EXPECT_TRUE(editor()->document()->isEmpty());
}

} // namespace

namespace {

// Only a platform with a selection clipboard (X11) runs this: selecting text
// fills that clipboard and a middle click pastes it, past the window's keys
// and actions. Run it with TESSARIN_GUI_TEST_PLATFORM=xcb under xvfb-run -a,
// without ASan's strict_string_checks, which the X11 keyboard library trips.
TEST_F(TextEditorTest, SelectionClipboardHonoursCopyAndPastePermissions)
{
    // Skipped wherever the platform has no selection clipboard, which includes offscreen.
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "this platform has no selection clipboard";
    m_window->show();
    editor()->setPlainText("secret words");
    editor()->setFocus();
    // The selection clipboard is seeded with "old" so a leak of the selected text can be seen.
    clipboard->setText(QStringLiteral("old"), QClipboard::Selection);
    copyAction()->setEnabled(false);
    editor()->moveCursor(QTextCursor::Start);
    // Shift+End from the start selects the whole line; with Copy disabled, that selection must not
    // reach the selection clipboard.
    QTest::keyClick(editor(), Qt::Key_End, Qt::ShiftModifier);
    ASSERT_TRUE(editor()->textCursor().hasSelection());
    EXPECT_NE(clipboard->text(QClipboard::Selection), QStringLiteral("secret words"));

    copyAction()->setEnabled(true);
    editor()->moveCursor(QTextCursor::Start);
    // The same selection with Copy enabled fills the selection clipboard with the whole line.
    QTest::keyClick(editor(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("secret words"));

    clipboard->setText(QStringLiteral("inserted"), QClipboard::Selection);
    pasteAction()->setEnabled(false);
    // A middle click near the top left pastes the selection clipboard; with Paste disabled,
    // nothing may come in.
    QTest::mouseClick(editor()->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(editor()->toPlainText().contains(QStringLiteral("inserted")));
    pasteAction()->setEnabled(true);
    QTest::mouseClick(editor()->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(editor()->toPlainText().contains(QStringLiteral("inserted")));
}

} // namespace

namespace {

TEST_F(TextEditorTest, IconBecomesAnInlineImageNamingItsResourcePath)
{
    // Quotes and angle brackets in the path check that the name is kept verbatim rather than
    // escaped or cut.
    const QString path =
        QStringLiteral(":/content/icons/default/arrows/svg/production/16/a \"b\" <c>.svg");
    editor()->insertIcon(path);
    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    ASSERT_TRUE(format.isValid());
    EXPECT_EQ(format.name(), path);
    // The icon is one object character in the plain text, with no path text beside it.
    EXPECT_EQ(editor()->toPlainText().size(), 1);
}

} // namespace

namespace {

// ---- every way text leaves or enters the editor ----

enum class Direction { Copy, Cut, Paste };

// One way text leaves or enters the editor: a test name, the direction checked, and the gesture
// that performs it on the window and its editor.
struct WayCase {
    const char* name;
    Direction direction;
    std::function<void(EditorWindow&, ProbeEditor&)> take;
};

// gtest prints the case by its name.
void PrintTo(const WayCase& way, std::ostream* os)
{
    *os << way.name;
}

// Each way is run twice, once with its right granted and once denied.
class ClipboardWays : public TextEditorTest,
                      public ::testing::WithParamInterface<std::tuple<WayCase, bool>> {};

TEST_P(ClipboardWays, EachIsCheckedAndReportedOnceWithItsSize)
{
    const WayCase& way = std::get<0>(GetParam());
    const bool allowed = std::get<1>(GetParam());
    m_window->show();
    // Shortcuts of the window's actions fire only in the active window, so the window is activated
    // before any key is sent.
    QApplication::setActiveWindow(m_window.get());
    editor()->setPlainText("alpha beta");
    editor()->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("pasted!"));
    // A paste goes to the end of "alpha beta"; a copy or cut works on the selected "beta".
    if (way.direction == Direction::Paste)
        editor()->moveCursor(QTextCursor::End);
    else
        ASSERT_NO_FATAL_FAILURE(select("beta"));
    // As the windows switch them: Cut and Copy by one right, Paste by another.
    const bool out = way.direction != Direction::Paste;
    // Cut and Copy are switched together by the copy right, Paste on its own; the action the case
    // does not test stays enabled.
    action(3)->setEnabled(!out || allowed);
    copyAction()->setEnabled(!out || allowed);
    pasteAction()->setEnabled(out || allowed);

    QSignalSpy copied(editor(), &AbstractTextReader::copyBytesToClipboard);
    QSignalSpy cut(editor(), &AbstractTextEditor::cutBytesToClipboard);
    QSignalSpy pasted(editor(), &AbstractTextEditor::pasteBytesFromClipboard);
    way.take(*m_window, *editor());

    QSignalSpy* expected = way.direction == Direction::Copy ? &copied
                           : way.direction == Direction::Cut ? &cut
                                                             : &pasted;
    // Exactly one signal in all when allowed and none when denied, so no gesture may report twice
    // or under another direction.
    EXPECT_EQ(copied.count() + cut.count() + pasted.count(), allowed ? 1 : 0);
    if (allowed) {
        ASSERT_EQ(expected->count(), 1);
        // 7 is the length of "pasted!" and 4 of "beta".
        EXPECT_EQ(expected->at(0).at(0).toUInt(), way.direction == Direction::Paste ? 7u : 4u);
    }
    switch (way.direction) {
    case Direction::Copy: EXPECT_EQ(editor()->toPlainText(), "alpha beta"); break;
    case Direction::Cut: EXPECT_EQ(editor()->toPlainText(), allowed ? "alpha " : "alpha beta"); break;
    case Direction::Paste:
        EXPECT_EQ(editor()->toPlainText(), allowed ? "alpha betapasted!" : "alpha beta");
        break;
    }
}

// The window is unused: the key goes straight to the editor, where shortcuts decide what it
// triggers.
void Key(EditorWindow&, ProbeEditor& editor, QKeySequence::StandardKey key)
{
    QTest::keySequence(&editor, key);
}

// A disabled menu item takes no click.
void Menu(EditorWindow& window, int row)
{
    // Rows are 1-based, as in the fixture's action().
    QAction* action = window.actionsInOrder().at(static_cast<std::size_t>(row - 1));
    if (action->isEnabled())
        action->trigger();
}

void ToolBar(EditorWindow& window, int row)
{
    QAction* action = window.actionsInOrder().at(static_cast<std::size_t>(row - 1));
    // A toolbar button is found for the action, and the click goes to the button itself; a denied
    // action's button is expected to ignore it.
    QWidget* button = window.standardToolBar()->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

void Context(EditorWindow& window, ProbeEditor& editor, int row)
{
    // The context-menu gesture is given the very action object the window lists at that row.
    textgestures::ChooseFromContextMenu(&editor, window.actionsInOrder().at(static_cast<std::size_t>(row - 1)));
}

// The caller owns the returned object; it carries both plain text and HTML forms of "pasted!".
QMimeData* Dropped()
{
    auto* data = new QMimeData;
    data->setText(QStringLiteral("pasted!"));
    data->setHtml(QStringLiteral("<b>pasted!</b>"));
    return data;
}

// Every way combined with allowed and denied: 16 ways times 2 gives 32 cases.
INSTANTIATE_TEST_SUITE_P(
    AllowedAndNot, ClipboardWays,
    ::testing::Combine(
        ::testing::Values(
            WayCase{"CopyMenu", Direction::Copy, [](EditorWindow& w, ProbeEditor&) { Menu(w, 4); }},
            WayCase{"CopyToolBar", Direction::Copy, [](EditorWindow& w, ProbeEditor&) { ToolBar(w, 4); }},
            WayCase{"CopyKey", Direction::Copy,
                    [](EditorWindow& w, ProbeEditor& e) { Key(w, e, QKeySequence::Copy); }},
            WayCase{"CopyContextMenu", Direction::Copy, [](EditorWindow& w, ProbeEditor& e) { Context(w, e, 4); }},
            WayCase{"CopyDrag", Direction::Copy, [](EditorWindow&, ProbeEditor& e) { textgestures::DragSelection(&e); }},
            WayCase{"CutMenu", Direction::Cut, [](EditorWindow& w, ProbeEditor&) { Menu(w, 3); }},
            WayCase{"CutToolBar", Direction::Cut, [](EditorWindow& w, ProbeEditor&) { ToolBar(w, 3); }},
            WayCase{"CutKey", Direction::Cut,
                    [](EditorWindow& w, ProbeEditor& e) { Key(w, e, QKeySequence::Cut); }},
            WayCase{"CutContextMenu", Direction::Cut, [](EditorWindow& w, ProbeEditor& e) { Context(w, e, 3); }},
            WayCase{"PasteMenu", Direction::Paste, [](EditorWindow& w, ProbeEditor&) { Menu(w, 5); }},
            WayCase{"PasteToolBar", Direction::Paste, [](EditorWindow& w, ProbeEditor&) { ToolBar(w, 5); }},
            WayCase{"PasteKey", Direction::Paste,
                    [](EditorWindow& w, ProbeEditor& e) { Key(w, e, QKeySequence::Paste); }},
            WayCase{"PasteContextMenu", Direction::Paste,
                    [](EditorWindow& w, ProbeEditor& e) { Context(w, e, 5); }},
            WayCase{"Drop", Direction::Paste,
                    [](EditorWindow&, ProbeEditor& e) {
                        // Dropped at the point textgestures::PastTheEnd gives, so an allowed drop
                        // appends after "beta".
                        const std::unique_ptr<QMimeData> data(Dropped());
                        textgestures::Drop(&e, *data, textgestures::PastTheEnd(&e));
                    }},
            // Where the toolkit puts the selection clipboard on a middle click.
            WayCase{"SelectionPaste", Direction::Paste,
                    [](EditorWindow&, ProbeEditor& e) {
                        // Calls insertFromMimeData directly, as a middle-click paste from the
                        // selection clipboard would.
                        const std::unique_ptr<QMimeData> data(Dropped());
                        e.insertFromMimeData(data.get());
                    }}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<WayCase, bool>>& param) {
        // Names each case by its way and the right, for example "CopyMenuAllowed" or "DropDenied".
        return std::string(std::get<0>(param.param).name) + (std::get<1>(param.param) ? "Allowed" : "Denied");
    });

// The standard keys are shown on the actions the menus list.
TEST_F(TextEditorTest, ClipboardActionsShowTheirStandardKeys)
{
    // An action's row and the standard key it must carry.
    struct Shown {
        int row;
        QKeySequence::StandardKey key;
    };
    for (const Shown& shown : {Shown{3, QKeySequence::Cut}, Shown{4, QKeySequence::Copy},
                               Shown{5, QKeySequence::Paste}, Shown{6, QKeySequence::SelectAll}}) {
        // Each action carries exactly the platform's bindings for its standard key, and at least
        // one of them.
        EXPECT_EQ(action(shown.row)->shortcuts(), QKeySequence::keyBindings(shown.key)) << shown.row;
        EXPECT_FALSE(action(shown.row)->shortcut().isEmpty()) << shown.row;
    }
}

// Select All by its key goes where the menu item goes, and not while the
// item is disabled.
TEST_F(TextEditorTest, SelectAllKeyFollowsItsAction)
{
    editor()->setPlainText("alpha beta");
    editor()->setFocus();
    // With Select All disabled its key must select nothing.
    action(6)->setEnabled(false);
    QTest::keySequence(editor(), QKeySequence::SelectAll);
    EXPECT_FALSE(editor()->textCursor().hasSelection());
    action(6)->setEnabled(true);
    QTest::keySequence(editor(), QKeySequence::SelectAll);
    // Once enabled, the key selects the whole text.
    EXPECT_EQ(editor()->textCursor().selectedText(), "alpha beta");
}

} // namespace
