// The find and replace dialogs over a real editor, driven as a user would:
// type the text, choose the options, click the buttons.

#include <gtest/gtest.h>

#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "finddialog.h"
#include "prompter.h"
#include "replacedialog.h"
#include "textreader.h"

namespace {

//                       0     6     12       21    27
const QString Text = QStringLiteral("Alpha alpha alphabet ALPHA beta");

struct Options {
    bool backward = false;
    bool caseSensitive = false;
    bool wholeWords = false;
};

template <typename Widget>
Widget* Child(QDialog& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void Click(QDialog& dialog, const char* name)
{
    Child<QAbstractButton>(dialog, name)->click();
}

// Types the text and chooses the options, as the user does in the dialog.
void Fill(QDialog& dialog, const QString& text, const Options& options)
{
    QTest::keyClicks(Child<QLineEdit>(dialog, "findWhat"), text);
    Click(dialog, options.backward ? "backward" : "forward");
    Click(dialog, options.caseSensitive ? "caseSensitive" : "caseInsensitive");
    Child<QCheckBox>(dialog, "wholeWords")->setChecked(options.wholeWords);
}

void Select(QTextEdit& editor, int start, int length)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

std::vector<int> Starts(const QList<QTextEdit::ExtraSelection>& marks)
{
    std::vector<int> starts;
    for (const auto& mark : marks)
        starts.push_back(mark.cursor.selectionStart());
    return starts;
}

class SearchDialogTest : public ::testing::Test {
protected:
    void SetUp() override { m_editor.setPlainText(Text); }

    QTextEdit m_editor;
};

// The matches of "alpha" under each combination of options, in the order
// Find reaches them from the start (forward) or the end (backward).
struct FlagCase {
    Options options;
    int flags;
    std::vector<int> found;
};

class FindFlagsTest : public SearchDialogTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FindFlagsTest, FindStepsThroughTheMatchesAndStopsAtTheLast)
{
    const FlagCase& given = GetParam();
    m_editor.moveCursor(given.options.backward ? QTextCursor::End : QTextCursor::Start);
    FindDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("alpha"), given.options);
    EXPECT_EQ(static_cast<int>(dialog.getFindFlags()), given.flags);

    std::vector<int> reached;
    // Two clicks more than there are matches: no wrap-around to the top.
    for (std::size_t click = 0; click < given.found.size() + 2; ++click) {
        Click(dialog, "find");
        reached.push_back(m_editor.textCursor().selectionStart());
        EXPECT_EQ(m_editor.textCursor().selectedText().compare(QStringLiteral("alpha"), Qt::CaseInsensitive), 0);
    }

    std::vector<int> expected = given.found;
    expected.push_back(given.found.back());
    expected.push_back(given.found.back());
    EXPECT_EQ(reached, expected);
}

TEST_P(FindFlagsTest, FindAllMarksEveryMatchInEitherDirection)
{
    const FlagCase& given = GetParam();
    FindDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("alpha"), given.options);

    Click(dialog, "findAll");

    std::vector<int> expected = given.found;
    std::sort(expected.begin(), expected.end());
    const auto marks = m_editor.extraSelections();
    EXPECT_EQ(Starts(marks), expected);
    for (const auto& mark : marks) {
        EXPECT_EQ(mark.format.background(), QBrush(Qt::lightGray, Qt::SolidPattern));
        EXPECT_EQ(mark.cursor.selectionEnd() - mark.cursor.selectionStart(), 5);
    }
    EXPECT_EQ(m_editor.textCursor().selectionStart(), expected.back());
}

TEST_P(FindFlagsTest, ReplaceAllReplacesEveryMatchInEitherDirection)
{
    const FlagCase& given = GetParam();
    ReplaceDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("alpha"), given.options);
    QTest::keyClicks(Child<QLineEdit>(dialog, "replaceWith"), QStringLiteral("#"));

    Click(dialog, "replaceAll");

    QString expected = Text;
    std::vector<int> found = given.found;
    std::sort(found.rbegin(), found.rend());
    for (int start : found)
        expected.replace(start, 5, QStringLiteral("#"));
    EXPECT_EQ(m_editor.toPlainText(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Options, FindFlagsTest,
    ::testing::Values(FlagCase{{false, false, false}, 0, {0, 6, 12, 21}},
                      FlagCase{{false, true, false}, 2, {6, 12}},
                      FlagCase{{false, false, true}, 4, {0, 6, 21}},
                      FlagCase{{false, true, true}, 6, {6}},
                      FlagCase{{true, false, false}, 1, {21, 12, 6, 0}},
                      FlagCase{{true, true, false}, 3, {12, 6}},
                      FlagCase{{true, false, true}, 5, {21, 6, 0}},
                      FlagCase{{true, true, true}, 7, {6}}));

TEST_F(SearchDialogTest, ClosingRemovesTheMarksAndGivesTheCursorBack)
{
    Select(m_editor, 27, 2);
    {
        FindDialog dialog(m_editor, nullptr);
        Fill(dialog, QStringLiteral("alpha"), {});
        Click(dialog, "findAll");
        ASSERT_EQ(m_editor.extraSelections().size(), 4);
        Click(dialog, "close");
    }

    EXPECT_TRUE(m_editor.extraSelections().isEmpty());
    EXPECT_EQ(m_editor.textCursor().anchor(), 27);
    EXPECT_EQ(m_editor.textCursor().position(), 29);
}

TEST_F(SearchDialogTest, FindAllAgainReplacesTheEarlierMarks)
{
    FindDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("alpha"), {});
    Click(dialog, "findAll");
    QTest::keyClicks(Child<QLineEdit>(dialog, "findWhat"), QStringLiteral("bet"));

    Click(dialog, "findAll");

    EXPECT_EQ(Starts(m_editor.extraSelections()), std::vector<int>{12});
}

TEST_F(SearchDialogTest, FindStartsAtTheCursorNotAfterAnEarlierSelection)
{
    // Selected from right to left: the cursor stands at its start.
    Select(m_editor, 12, -12);
    FindDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("alpha"), {});

    Click(dialog, "find");

    EXPECT_EQ(m_editor.textCursor().selectionStart(), 0);
}

TEST_F(SearchDialogTest, AnEmptyFindTextDoesNothing)
{
    Select(m_editor, 6, 5);
    ReplaceDialog dialog(m_editor, nullptr);
    QTest::keyClicks(Child<QLineEdit>(dialog, "replaceWith"), QStringLiteral("#"));

    for (const char* button : {"find", "findAll", "replace", "replaceAll"})
        Click(dialog, button);

    EXPECT_EQ(m_editor.toPlainText(), Text);
    EXPECT_TRUE(m_editor.extraSelections().isEmpty());
    EXPECT_EQ(m_editor.textCursor().selectionStart(), 6);
    EXPECT_EQ(m_editor.textCursor().selectionEnd(), 11);
}

TEST_F(SearchDialogTest, ErasingTheTextDisablesFindAndTheDirectionButOnlyThose)
{
    FindDialog dialog(m_editor, nullptr);
    EXPECT_FALSE(Child<QPushButton>(dialog, "find")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "forward")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "caseInsensitive")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "wholeWords")->isChecked());

    QTest::keyClicks(Child<QLineEdit>(dialog, "findWhat"), QStringLiteral("a"));
    EXPECT_TRUE(Child<QPushButton>(dialog, "find")->isEnabled());
    QTest::keyClick(Child<QLineEdit>(dialog, "findWhat"), Qt::Key_Backspace);

    EXPECT_FALSE(Child<QPushButton>(dialog, "find")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "forward")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "backward")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(dialog, "findAll")->isEnabled());
}

// Replace by what the editor has selected when the user clicks it.
struct ReplaceCase {
    const char* what;
    int start;
    int length;
    bool caseSensitive;
    bool replaced;
};

class ReplaceTest : public SearchDialogTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceTest, ReplacesOnlyASelectionThatIsAMatch)
{
    const ReplaceCase& given = GetParam();
    Select(m_editor, given.start, given.length);
    ReplaceDialog dialog(m_editor, nullptr);
    Fill(dialog, QLatin1String(given.what), {false, given.caseSensitive, false});
    QTest::keyClicks(Child<QLineEdit>(dialog, "replaceWith"), QStringLiteral("#"));

    Click(dialog, "replace");

    QString expected = Text;
    if (given.replaced)
        expected.replace(given.start, given.length, QStringLiteral("#"));
    EXPECT_EQ(m_editor.toPlainText(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, ReplaceTest,
    ::testing::Values(ReplaceCase{"alpha", 27, 4, false, false},   // "beta", made before opening
                      ReplaceCase{"alpha", 6, 3, false, false},    // part of a match
                      ReplaceCase{"alpha", 5, 6, false, false},    // a match and more
                      ReplaceCase{"alpha", 6, 0, false, false},    // no selection
                      ReplaceCase{"alpha", 21, 5, true, false},    // "ALPHA", case sensitive
                      ReplaceCase{"alpha", 21, 5, false, true},    // "ALPHA", case insensitive
                      ReplaceCase{"beta", 27, 4, false, true}));   // a match made before opening

TEST_F(SearchDialogTest, ReplaceTakesTheFoundMatchAndFindGoesOnAfterIt)
{
    ReplaceDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("alpha"), {true, true, false});
    m_editor.moveCursor(QTextCursor::Start);
    Click(dialog, "forward");
    QTest::keyClicks(Child<QLineEdit>(dialog, "replaceWith"), QStringLiteral("alpha-omega"));

    Click(dialog, "find");
    Click(dialog, "replace");
    Click(dialog, "replace");
    Click(dialog, "find");

    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("Alpha alpha-omega alphabet ALPHA beta"));
    EXPECT_EQ(m_editor.textCursor().selectionStart(), 18);
}

TEST_F(SearchDialogTest, ReplaceAllMakesOnePassAndIsUndoneInOneStep)
{
    m_editor.setPlainText(QStringLiteral("a aa\na"));
    m_editor.document()->clearUndoRedoStacks();
    ReplaceDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("a"), {});
    QTest::keyClicks(Child<QLineEdit>(dialog, "replaceWith"), QStringLiteral("aa"));

    Click(dialog, "replaceAll");

    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("aa aaaa\naa"));
    m_editor.undo();
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("a aa\na"));
    EXPECT_FALSE(m_editor.document()->isUndoAvailable());
}

TEST_F(SearchDialogTest, ReaderFindRunsTheFindWindowOverItselfAndCleansUp)
{
    utils::ScriptedPrompter prompter;
    TextReader reader(nullptr);
    reader.setPlainText(Text);
    Select(reader, 27, 4);
    qsizetype marked = -1;
    prompter.onDialog = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.parent(), &reader);
        Fill(dialog, QStringLiteral("alpha"), {});
        Click(dialog, "findAll");
        marked = reader.extraSelections().size();
        return static_cast<int>(QDialog::Rejected);
    };

    reader.findText();

    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls.front().title, QStringLiteral("Find Text"));
    EXPECT_EQ(marked, 4);
    EXPECT_TRUE(reader.extraSelections().isEmpty());
    EXPECT_EQ(reader.textCursor().selectionStart(), 27);
    EXPECT_EQ(reader.textCursor().selectionEnd(), 31);
}

// A host that closes while the find window is open, as a window does when
// its session ends: the reader goes, and its find window with it.
class ClosingPrompter : public utils::Prompter {
public:
    explicit ClosingPrompter(TextReader* reader)
        : m_reader(reader)
        , m_previous(Prompter::install(this))
    {
    }
    ~ClosingPrompter() override { Prompter::install(m_previous); }

    int exec(QDialog&) override
    {
        delete m_reader;
        return QDialog::Rejected;
    }

private:
    TextReader* m_reader;
    Prompter* m_previous;
};

TEST_F(SearchDialogTest, ReaderClosedWhileFindIsOpenEndsCleanly)
{
    auto* reader = new TextReader(nullptr);
    reader->setPlainText(Text);
    ClosingPrompter prompter(reader);

    reader->findText();

    SUCCEED();
}

} // namespace
