// The frame of the editor windows: its fifty actions, its menus and bars,
// the switching of all of them, and the controls that follow the cursor
// without touching the text.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>

#include "editorwindow.h"
#include "guitestenvironment.h"
#include "prompter.h"
#include "utils.h"

namespace {

using editortest::EditorWindow;

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override { m_window = std::make_unique<EditorWindow>(); }

    QTextEdit* editor() const { return m_window->editor(); }

    // Where the action is shown, by the names of the menus and bars.
    std::set<std::string> shownIn(const QAction* action) const
    {
        const std::vector<std::pair<const QObject*, std::string>> places{
            {m_window->fileMenu(), "File"},       {m_window->editMenu(), "Edit"},
            {m_window->insertMenu(), "Insert"},   {m_window->formatMenu(), "Format"},
            {m_window->tableMenu(), "Table"},     {m_window->toolsMenu(), "Tools"},
            {m_window->helpMenu(), "Help"},       {m_window->standardToolBar(), "Standard"},
            {m_window->formattingToolBar(), "Formatting"}};
        std::set<std::string> names;
        for (const QObject* owner : action->associatedObjects()) {
            for (const auto& [place, name] : places) {
                if (owner == place)
                    names.insert(name);
            }
        }
        return names;
    }

    std::unique_ptr<EditorWindow> m_window;
};

// An entry's words, without the mark of its mnemonic, which the keyboard
// tests of the windows check on their own.
QString Words(const QAction* action)
{
    return utils::WithoutMnemonic(action->text());
}

// A menu as the user reads it, "-" for a separator.
QStringList Entries(const QWidget* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : Words(action));
    return entries;
}

struct ActionCase {
    int row;
    const char* text;
    bool icon;
    std::set<std::string> shownIn;
    bool checkable;
    bool switched;
};

void PrintTo(const ActionCase& c, std::ostream* os)
{
    *os << "row " << c.row << " " << c.text;
}

class ActionTableTest : public EditorWindowTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTableTest, ActionHasItsTextIconPlacesCheckStateAndSwitch)
{
    const ActionCase& expected = GetParam();
    const std::vector<QAction*> actions = m_window->actionsInOrder();
    // The count is asserted first so that the row-based indexing below stays inside the vector and
    // a short list fails here, not with at() throwing.
    ASSERT_EQ(actions.size(), 50u);
    // Rows are counted from 1, as in the table: row 9, Bold, is index 8.
    QAction* action = actions.at(static_cast<std::size_t>(expected.row - 1));
    EXPECT_EQ(Words(action), QString::fromUtf8(expected.text));
    EXPECT_EQ(guitest::IconRenders(action->icon()), expected.icon);
    EXPECT_EQ(shownIn(action), expected.shownIn);
    EXPECT_EQ(action->isCheckable(), expected.checkable);

    // Both directions are checked: a switched action goes off and an unswitched one (Close, About)
    // stays on, then every action must be enabled again.
    m_window->setActionsEnabled(false);
    EXPECT_EQ(action->isEnabled(), !expected.switched);
    m_window->setActionsEnabled(true);
    EXPECT_TRUE(action->isEnabled());
}

using S = std::set<std::string>;

// Rows 18 to 25 and 30 to 37 carry the same words; the Insert rows are plain commands and the
// Format rows are checkable. Only rows 44 and 50 have switched false.
INSTANTIATE_TEST_SUITE_P(
    Frame, ActionTableTest,
    ::testing::Values(
        ActionCase{1, "Undo", true, S{"Edit", "Standard"}, false, true},
        ActionCase{2, "Redo", true, S{"Edit", "Standard"}, false, true},
        ActionCase{3, "Cut", true, S{"Edit", "Standard"}, false, true},
        ActionCase{4, "Copy", true, S{"Edit", "Standard"}, false, true},
        ActionCase{5, "Paste", true, S{"Edit", "Standard"}, false, true},
        ActionCase{6, "Select All", false, S{"Edit"}, false, true},
        ActionCase{7, "Find", true, S{"Edit"}, false, true},
        ActionCase{8, "Replace...", false, S{"Edit"}, false, true},
        ActionCase{9, "Bold", true, S{"Format", "Formatting"}, true, true},
        ActionCase{10, "Italic", true, S{"Format", "Formatting"}, true, true},
        ActionCase{11, "Underline", true, S{"Format", "Formatting"}, true, true},
        ActionCase{12, "Align Left", true, S{"Format", "Formatting"}, true, true},
        ActionCase{13, "Align Center", true, S{"Format", "Formatting"}, true, true},
        ActionCase{14, "Align Right", true, S{"Format", "Formatting"}, true, true},
        ActionCase{15, "Align Justify", true, S{"Format", "Formatting"}, true, true},
        ActionCase{16, "Increase Indent", true, S{"Formatting"}, false, true},
        ActionCase{17, "Decrease Indent", true, S{"Formatting"}, false, true},
        ActionCase{18, "Bullet List Circles", true, S{"Insert"}, false, true},
        ActionCase{19, "Bullet List Filled Circles", true, S{"Insert"}, false, true},
        ActionCase{20, "Bullet List Filled Squares", true, S{"Insert"}, false, true},
        ActionCase{21, "Ordered List Decimal Values", true, S{"Insert"}, false, true},
        ActionCase{22, "Ordered List Uppercase Latin Characters", true, S{"Insert"}, false, true},
        ActionCase{23, "Ordered List Lowercase Latin Characters", true, S{"Insert"}, false, true},
        ActionCase{24, "Numbered List Uppercase Roman Numerals", true, S{"Insert"}, false, true},
        ActionCase{25, "Numbered List Lowercase Roman Numerals", true, S{"Insert"}, false, true},
        ActionCase{26, "Line", true, S{"Insert"}, false, true},
        ActionCase{27, "Table...", true, S{"Insert"}, false, true},
        ActionCase{28, "Picture...", true, S{"Insert"}, false, true},
        ActionCase{29, "No Text List", true, S{"Format"}, true, true},
        ActionCase{30, "Bullet List Circles", true, S{"Format"}, true, true},
        ActionCase{31, "Bullet List Filled Circles", true, S{"Format"}, true, true},
        ActionCase{32, "Bullet List Filled Squares", true, S{"Format"}, true, true},
        ActionCase{33, "Ordered List Decimal Values", true, S{"Format"}, true, true},
        ActionCase{34, "Ordered List Uppercase Latin Characters", true, S{"Format"}, true, true},
        ActionCase{35, "Ordered List Lowercase Latin Characters", true, S{"Format"}, true, true},
        ActionCase{36, "Numbered List Uppercase Roman Numerals", true, S{"Format"}, true, true},
        ActionCase{37, "Numbered List Lowercase Roman Numerals", true, S{"Format"}, true, true},
        ActionCase{38, "Insert Row", true, S{"Table"}, false, true},
        ActionCase{39, "Insert Column", true, S{"Table"}, false, true},
        ActionCase{40, "Set Column Width...", false, S{"Table"}, false, true},
        ActionCase{41, "Delete Row", false, S{"Table"}, false, true},
        ActionCase{42, "Delete Column", false, S{"Table"}, false, true},
        ActionCase{43, "Save", true, S{"File", "Standard"}, false, true},
        ActionCase{44, "Close", false, S{"File"}, false, false},
        ActionCase{45, "Export to Text File...", false, S{"File"}, false, true},
        ActionCase{46, "Export to PDF File...", false, S{"File"}, false, true},
        ActionCase{47, "Print...", true, S{"File", "Standard"}, false, true},
        ActionCase{48, "Print Preview...", false, S{"File"}, false, true},
        ActionCase{49, "Check Spelling...", true, S{"Tools"}, false, true},
        ActionCase{50, "About Tessarin...", false, S{"Help"}, false, false}));

// Entries works on the menu bar because its actions are the menus' own actions and carry the
// menus' titles. View is listed here though shownIn and widget() have no place for it.
TEST_F(EditorWindowTest, MenuBarReadsFileEditViewInsertFormatTableToolsHelp)
{
    EXPECT_EQ(Entries(m_window->menuBar()),
              (QStringList{"File", "Edit", "View", "Insert", "Format", "Table", "Tools", "Help"}));
}

// One menu or bar: name is looked up by widget(), and entries is what Entries must read from it,
// separators as "-".
struct MenuCase {
    const char* name;
    QStringList entries;
};

void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << c.name;
}

class MenuContentsTest : public EditorWindowTest, public ::testing::WithParamInterface<MenuCase> {
protected:
    // Any name not matched falls through to the formatting bar, so a misspelt name in the table
    // checks that bar instead of failing on lookup.
    const QWidget* widget(const std::string& name) const
    {
        if (name == "File")
            return m_window->fileMenu();
        if (name == "Edit")
            return m_window->editMenu();
        if (name == "Insert")
            return m_window->insertMenu();
        if (name == "Format")
            return m_window->formatMenu();
        if (name == "Table")
            return m_window->tableMenu();
        if (name == "Tools")
            return m_window->toolsMenu();
        if (name == "Help")
            return m_window->helpMenu();
        if (name == "Standard")
            return m_window->standardToolBar();
        return m_window->formattingToolBar();
    }
};

TEST_P(MenuContentsTest, MenuOrBarHoldsItsEntriesInOrder)
{
    EXPECT_EQ(Entries(widget(GetParam().name)), GetParam().entries);
}

// The eight list entries in the order of rows 18 to 25 and 30 to 37, shared by the Insert menu
// (before its separator) and the Format menu (after its last separator).
const QStringList Lists{"Bullet List Circles",
                        "Bullet List Filled Circles",
                        "Bullet List Filled Squares",
                        "Ordered List Decimal Values",
                        "Ordered List Uppercase Latin Characters",
                        "Ordered List Lowercase Latin Characters",
                        "Numbered List Uppercase Roman Numerals",
                        "Numbered List Lowercase Roman Numerals"};

INSTANTIATE_TEST_SUITE_P(
    Frame, MenuContentsTest,
    ::testing::Values(
        MenuCase{"File", {"Save", "-", "Close", "-", "Export to Text File...", "Export to PDF File...",
                          "-", "Print...", "Print Preview..."}},
        MenuCase{"Edit", {"Undo", "Redo", "-", "Cut", "Copy", "Paste", "-", "Select All", "-", "Find",
                          "Replace..."}},
        MenuCase{"Insert", Lists + QStringList{"-", "Line", "Table...", "Picture..."}},
        MenuCase{"Format", QStringList{"Bold", "Italic", "Underline", "-", "Align Left", "Align Center",
                                       "Align Right", "Align Justify", "-", "No Text List", "-"}
                               + Lists},
        MenuCase{"Table", {"Insert Row", "Insert Column", "Set Column Width...", "-", "Delete Row",
                           "Delete Column"}},
        MenuCase{"Tools", {"Check Spelling..."}},
        MenuCase{"Help", {"About Tessarin..."}},
        MenuCase{"Standard", {"Save", "-", "Print...", "-", "Undo", "Redo", "-", "Cut", "Copy", "Paste"}},
        // The boxes show as entries without text.
        MenuCase{"Formatting", {"Bold", "Italic", "Underline", "", "", "-", "Align Left", "Align Center",
                                "Align Right", "Align Justify", "-", "Increase Indent",
                                "Decrease Indent", "-", ""}}));

// The window is shown first because isVisible is false for any widget whose window was never
// shown, which would make the visibility checks pass for the wrong reason.
TEST_F(EditorWindowTest, ToolBarsSwitchedOffAreDisabledAndHidden)
{
    m_window->show();
    const std::vector<QToolBar*> bars{m_window->standardToolBar(), m_window->formattingToolBar(),
                                      m_window->iconToolBar()};
    m_window->setToolBarsEnabled(true);
    for (const QToolBar* bar : bars)
        EXPECT_TRUE(bar->isVisible() && bar->isEnabled());
    // Switching off must both hide and disable every bar, the icon bar included, although that bar
    // is not one of the places shownIn knows.
    m_window->setToolBarsEnabled(false);
    for (const QToolBar* bar : bars)
        EXPECT_TRUE(!bar->isVisible() && !bar->isEnabled()) << bar->objectName().toStdString();
    // toolbars(true) shows the bars again while they stay disabled, so showing and enabling are
    // checked as separate switches.
    m_window->toolbars(true);
    for (const QToolBar* bar : bars)
        EXPECT_TRUE(bar->isVisible() && !bar->isEnabled());
}

// The three boxes are widgets, not entries of actionsInOrder, so the table test does not cover
// them and they are checked here.
TEST_F(EditorWindowTest, SwitchedOffActionsAlsoSwitchOffTheFormattingBoxes)
{
    m_window->setActionsEnabled(false);
    for (const QComboBox* box : {m_window->fontNameBox(), m_window->fontSizeBox(), m_window->fontColorBox()})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
}

// 6 to 12 in steps of 1 (7 sizes), 14 to 28 in steps of 2 (8 sizes), then 36, 48 and 72: 18
// entries in all.
TEST_F(EditorWindowTest, SizeBoxOffersTheStandardSizesAndStartsAtTheDocumentSize)
{
    QStringList expected;
    for (int size = 6; size <= 12; ++size)
        expected << QString::number(size);
    for (int size = 14; size <= 28; size += 2)
        expected << QString::number(size);
    expected << "36" << "48" << "72";
    QStringList items;
    for (int i = 0; i < m_window->fontSizeBox()->count(); ++i)
        items << m_window->fontSizeBox()->itemText(i);
    EXPECT_EQ(items, expected);
    // "10" is the same point size TextDocumentTest expects of the document font.
    EXPECT_EQ(m_window->fontSizeBox()->currentText(), "10");
    EXPECT_FALSE(m_window->fontSizeBox()->isEditable());
}

// Each item is checked three ways: its text, the colour QColor::fromString parses from that text,
// and the centre pixel of its icon.
TEST_F(EditorWindowTest, ColourBoxNamesElevenColoursEachReadAsItsColour)
{
    const QComboBox* box = m_window->fontColorBox();
    const std::vector<std::pair<QString, QColor>> expected{
        {"Black", QColor(0, 0, 0)},        {"Dark Red", QColor(0x8b, 0, 0)},
        {"Red", QColor(0xff, 0, 0)},       {"Orange", QColor(0xff, 0xa5, 0)},
        {"Yellow", QColor(0xff, 0xff, 0)}, {"Light Green", QColor(0x90, 0xee, 0x90)},
        {"Green", QColor(0, 0x80, 0)},     {"Light Blue", QColor(0xad, 0xd8, 0xe6)},
        {"Blue", QColor(0, 0, 0xff)},      {"Dark Blue", QColor(0, 0, 0x8b)},
        {"Purple", QColor(0x80, 0, 0x80)}};
    // Asserted so that the loop below, which indexes expected by the box's count, never reads past
    // the list.
    ASSERT_EQ(box->count(), static_cast<int>(expected.size()));
    for (int i = 0; i < box->count(); ++i) {
        EXPECT_EQ(box->itemText(i), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(QColor::fromString(box->itemText(i)), expected[static_cast<std::size_t>(i)].second);
        // The swatch is rendered at the box's icon size and sampled at its centre, so the check
        // does not depend on the pixmap's edges.
        const QImage swatch = box->itemIcon(i).pixmap(box->iconSize()).toImage();
        EXPECT_EQ(QColor(swatch.pixel(swatch.width() / 2, swatch.height() / 2)),
                  expected[static_cast<std::size_t>(i)].second);
    }
}

// The complement of the table's switched column: only rows 44 and 50 stay on, and they are listed
// in actionsInOrder order.
TEST_F(EditorWindowTest, SwitchedOffActionsLeaveOnlyCloseAndAbout)
{
    m_window->setActionsEnabled(false);
    QStringList enabled;
    for (const QAction* action : m_window->actionsInOrder()) {
        if (action->isEnabled())
            enabled << Words(action);
    }
    EXPECT_EQ(enabled, (QStringList{"Close", "About Tessarin..."}));
}

TEST_F(EditorWindowTest, CloseClosesTheWindowOnce)
{
    // Without delete-on-close switched off, closing would delete the widget that m_window still
    // owns, and closeEvents could not be read afterwards.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->show();
    // Index 43 is row 44, Close.
    QAction* close = m_window->actionsInOrder().at(43);
    close->trigger();
    // Exactly one close event shows the trigger does not close the window twice.
    EXPECT_EQ(m_window->closeEvents, 1);
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(EditorWindowTest, JustifyEmitsTheJustifyFlagAndJustifiesTheParagraph)
{
    editor()->setPlainText("one\ntwo");
    QSignalSpy spy(m_window.get(), &AbstractTextEditorView::setAlignment);
    // Index 14 is row 15, Align Justify; setPlainText leaves the cursor at the start, in the
    // paragraph "one".
    m_window->actionsInOrder().at(14)->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Qt::Alignment>(), Qt::AlignJustify);
    EXPECT_EQ(editor()->textCursor().blockFormat().alignment(), Qt::AlignJustify);
    // The second paragraph, "two", stays unjustified, so the action aligns the paragraph under the
    // cursor, not the whole document.
    EXPECT_NE(editor()->document()->lastBlock().blockFormat().alignment(), Qt::AlignJustify);
}

// A document with every kind of text the controls follow, by word.
const char* const Html =
    "<p>plain <span style=\"font-size:13pt\">thirteen</span> "
    "<span style=\"font-size:12pt\">twelve</span> <span style=\"color:#ff0000\">redword</span> "
    "<span style=\"color:#123456\">odd</span> <b>strong</b></p>"
    "<p align=\"center\">centred</p>"
    "<ol><li>numbered</li></ol>"
    "<table><tr><td>cell</td></tr></table><p>after</p>";

// Loads Html into the editor and records its HTML as m_before, against which the tests that must
// not change the text compare.
class CursorFollowTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        editor()->setHtml(Html);
        // The modified flag and undo stacks are cleared after loading, so any later edit shows as
        // a modified document or as an undo step.
        editor()->document()->setModified(false);
        editor()->document()->clearUndoRedoStacks();
        m_before = editor()->toHtml();
    }

    void moveTo(const QString& word)
    {
        // find returns the first match, or a null cursor when the word is absent. A failed ASSERT
        // returns only from moveTo, so the test goes on with the cursor where it was.
        const QTextCursor found = editor()->document()->find(word);
        ASSERT_FALSE(found.isNull()) << word.toStdString();
        QTextCursor cursor = editor()->textCursor();
        // The cursor goes one character into the word, because a cursor's char format is that of
        // the character before it. At the word's first position that would be the preceding space;
        // at "plain" plus 1 it is the 'p'.
        cursor.setPosition(found.selectionStart() + 1);
        editor()->setTextCursor(cursor);
    }

    // Rows are counted from 1, as in the action table.
    QAction* action(int row) const { return m_window->actionsInOrder().at(static_cast<std::size_t>(row - 1)); }

    QString m_before;
};

// 13 pt is not one of the listed sizes, so the box shows no item at all (index -1) rather than a
// nearby size.
TEST_F(CursorFollowTest, SizeBoxShowsAStandardSizeAndNothingForOthers)
{
    moveTo("twelve");
    EXPECT_EQ(m_window->fontSizeBox()->currentText(), "12");
    moveTo("thirteen");
    EXPECT_EQ(m_window->fontSizeBox()->currentIndex(), -1);
}

// #123456 is not one of the eleven colours, so the box keeps "Red" from the word before. "plain"
// has no colour of its own and shows Black.
TEST_F(CursorFollowTest, ColourBoxShowsAListedColourAndKeepsItsItemForOthers)
{
    moveTo("redword");
    EXPECT_EQ(m_window->fontColorBox()->currentText(), "Red");
    moveTo("odd");
    EXPECT_EQ(m_window->fontColorBox()->currentText(), "Red");
    moveTo("plain");
    EXPECT_EQ(m_window->fontColorBox()->currentText(), "Black");
}

// Row 12 is Align Left, 9 Bold, 29 No Text List and 33 Ordered List Decimal Values; rows 38 to 42
// are the five table commands.
TEST_F(CursorFollowTest, AlignmentBoldListAndTableActionsFollowTheCursor)
{
    moveTo("plain");
    EXPECT_TRUE(action(12)->isChecked());
    EXPECT_FALSE(action(9)->isChecked());
    EXPECT_TRUE(action(29)->isChecked());
    EXPECT_FALSE(action(38)->isEnabled());
    moveTo("strong");
    EXPECT_TRUE(action(9)->isChecked());
    moveTo("centred");
    EXPECT_TRUE(action(13)->isChecked());
    EXPECT_FALSE(action(12)->isChecked());
    moveTo("numbered");
    EXPECT_TRUE(action(33)->isChecked());
    EXPECT_FALSE(action(29)->isChecked());
    moveTo("cell");
    for (int row = 38; row <= 42; ++row)
        EXPECT_TRUE(action(row)->isEnabled()) << row;
    moveTo("after");
    for (int row = 38; row <= 42; ++row)
        EXPECT_FALSE(action(row)->isEnabled()) << row;
}

TEST_F(CursorFollowTest, TableActionsStayOffInAWindowThatMayNotEdit)
{
    // With actions switched off, entering a table must not turn the table commands back on, and
    // triggering Delete Row (41) and Insert Row (38) must leave the HTML unchanged.
    m_window->setActionsEnabled(false);
    moveTo("cell");
    for (int row = 38; row <= 42; ++row)
        EXPECT_FALSE(action(row)->isEnabled()) << row;
    action(41)->trigger();
    action(38)->trigger();
    EXPECT_EQ(editor()->toHtml(), m_before);

    // The window grants editing the way the editor windows do, one action
    // at a time; the table commands then follow the cursor again.
    action(27)->setEnabled(true);
    // The cursor leaves the table and enters it again, so the states checked are those computed
    // after editing was granted.
    moveTo("after");
    moveTo("cell");
    for (int row = 38; row <= 42; ++row)
        EXPECT_TRUE(action(row)->isEnabled()) << row;
}

TEST_F(CursorFollowTest, MovingTheCursorNeverModifiesTheDocument)
{
    // The spy, the modified flag, the undo count and the HTML comparison each catch a different
    // kind of change a cursor-following control could make.
    QSignalSpy changes(editor()->document(), &QTextDocument::contentsChange);
    for (const char* word : {"thirteen", "redword", "odd", "twelve", "strong", "numbered", "cell"})
        moveTo(QString::fromLatin1(word));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(editor()->document()->isModified());
    EXPECT_EQ(editor()->document()->availableUndoSteps(), 0);
    EXPECT_EQ(editor()->toHtml(), m_before);
}

TEST_F(CursorFollowTest, ChoosingASizeOrColourInTheBoxFormatsTheWord)
{
    moveTo("plain");
    QComboBox* size = m_window->fontSizeBox();
    QComboBox* color = m_window->fontColorBox();
    // textActivated is emitted directly, as a user's choice would emit it; setting the current
    // index from code does not emit it, so the window's answer to a choice is what is tested.
    emit size->textActivated(QStringLiteral("18"));
    emit color->textActivated(QStringLiteral("Dark Blue"));
    const QTextCursor found = editor()->document()->find("plain");
    QTextCursor inside(editor()->document());
    // The cursor stayed one character into "plain" with no selection, yet the word's last
    // character must carry both formats, so the choice formats the whole word under the cursor.
    inside.setPosition(found.selectionEnd());
    EXPECT_EQ(inside.charFormat().fontPointSize(), 18.0);
    EXPECT_EQ(inside.charFormat().foreground().color(), QColor(0, 0, 0x8b));
}

} // namespace

namespace {

// Each list action of the Insert menu (rows 18 to 25) and of the Format menu
// (rows 30 to 37) reaches the editor with its own style.
struct ListActionCase {
    // The Insert menu row; its Format menu counterpart is 12 rows later, as 18 is to 30.
    int insertRow;
    QTextListFormat::Style style;
};

class ListActionTest : public EditorWindowTest, public ::testing::WithParamInterface<ListActionCase> {
protected:
    QAction* action(int row) const
    {
        return m_window->actionsInOrder().at(static_cast<std::size_t>(row - 1));
    }
};

TEST_P(ListActionTest, InsertAndFormatActionsMakeListsOfTheirStyle)
{
    editor()->setPlainText("item");
    action(GetParam().insertRow)->trigger();
    ASSERT_NE(editor()->textCursor().currentList(), nullptr);
    EXPECT_EQ(editor()->textCursor().currentList()->format().style(), GetParam().style);

    // The text is reset so the Format action starts from a paragraph outside any list.
    editor()->setPlainText("item");
    action(GetParam().insertRow + 12)->trigger();
    ASSERT_NE(editor()->textCursor().currentList(), nullptr);
    EXPECT_EQ(editor()->textCursor().currentList()->format().style(), GetParam().style);
    // One block shows the Format action turned the existing paragraph into a list item instead of
    // adding a paragraph.
    EXPECT_EQ(editor()->document()->blockCount(), 1);
    // The Format list action then shows as checked, as row 33 does when the cursor enters the
    // ordered list in AlignmentBoldListAndTableActionsFollowTheCursor.
    EXPECT_TRUE(action(GetParam().insertRow + 12)->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Frame, ListActionTest,
                         ::testing::Values(ListActionCase{18, QTextListFormat::ListCircle},
                                           ListActionCase{19, QTextListFormat::ListDisc},
                                           ListActionCase{20, QTextListFormat::ListSquare},
                                           ListActionCase{21, QTextListFormat::ListDecimal},
                                           ListActionCase{22, QTextListFormat::ListUpperAlpha},
                                           ListActionCase{23, QTextListFormat::ListLowerAlpha},
                                           ListActionCase{24, QTextListFormat::ListUpperRoman},
                                           ListActionCase{25, QTextListFormat::ListLowerRoman}));

// The commands that ask the user reach the editor and ask through the seam.
struct AskingCase {
    int row;
    utils::ScriptedPrompter::Kind kind;
    const char* title;
};

class AskingActionTest : public EditorWindowTest, public ::testing::WithParamInterface<AskingCase> {};

TEST_P(AskingActionTest, ActionAsksItsQuestion)
{
    // The prompter is not handed to the window; the test relies on constructing it being enough
    // for the window's questions to reach it.
    utils::ScriptedPrompter prompter;
    editor()->setPlainText("text");
    m_window->actionsInOrder().at(static_cast<std::size_t>(GetParam().row - 1))->trigger();
    // Exactly one question per action. With no scripted answers the question goes unanswered, and
    // the unchanged text shows that such an answer edits nothing.
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].kind, GetParam().kind);
    EXPECT_EQ(prompter.calls[0].title, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(editor()->toPlainText(), "text");
}

INSTANTIATE_TEST_SUITE_P(
    Frame, AskingActionTest,
    ::testing::Values(AskingCase{7, utils::ScriptedPrompter::Kind::Dialog, "Find Text"},
                      AskingCase{8, utils::ScriptedPrompter::Kind::Dialog, "Find and Replace Text"},
                      AskingCase{27, utils::ScriptedPrompter::Kind::Dialog, "Insert Table"},
                      AskingCase{28, utils::ScriptedPrompter::Kind::OpenFile, "Select Picture"}));

TEST_F(EditorWindowTest, BoldActionFormatsWithItsCheckedState)
{
    editor()->setPlainText("word");
    // Index 8 is row 9, Bold. The cursor is at the start of "word" with no selection.
    QAction* bold = m_window->actionsInOrder().at(8);
    bold->trigger();
    QTextCursor inside(editor()->document());
    // Position 2 reads the format of the 'o', inside the word; 700 and 400 are the bold and normal
    // font weights.
    inside.setPosition(2);
    EXPECT_EQ(inside.charFormat().fontWeight(), 700);
    // The second trigger unchecks Bold and must make the word normal again, so the format follows
    // the checked state rather than only switching bold on.
    bold->trigger();
    inside.setPosition(2);
    EXPECT_EQ(inside.charFormat().fontWeight(), 400);
}

} // namespace
