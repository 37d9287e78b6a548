// The find and replace dialogs over a real editor, driven as a user would:
// type the text, choose the options, click the buttons.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextEdit>

#include "finddialog.h"
#include "prompter.h"
#include "replacedialog.h"
#include "textreader.h"

namespace {

//                       0     6     12       21    27
const QString Text = QStringLiteral("Alpha alpha alphabet ALPHA beta");

// The three choices the dialogs offer. A default-constructed value, as passed with {} below, means
// forward, case insensitive and not whole words only, which is also the state a new dialog starts
// in.
struct Options {
    bool backward = false;
    bool caseSensitive = false;
    bool wholeWords = false;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
// returning void. A missing child is reported with its name, and null is still returned.
template <typename Widget>
Widget* Child(QDialog& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void Click(QDialog& dialog, const char* name)
{
    // Taking the child as QAbstractButton lets one helper press push buttons, radio buttons and
    // the check box alike.
    Child<QAbstractButton>(dialog, name)->click();
}

// Types the text and chooses the options, as the user does in the dialog.
void Fill(QDialog& dialog, const QString& text, const Options& options)
{
    QTest::keyClicks(Child<QLineEdit>(dialog, "findWhat"), text);
    // Each radio pair gets a click on the wanted side whatever was checked before, so the result
    // does not depend on the dialog's earlier state.
    Click(dialog, options.backward ? "backward" : "forward");
    Click(dialog, options.caseSensitive ? "caseSensitive" : "caseInsensitive");
    // setChecked sets the box outright, where click() would toggle it relative to its current
    // state.
    Child<QCheckBox>(dialog, "wholeWords")->setChecked(options.wholeWords);
}

// The anchor goes at start and the position at start + length. A negative length gives a selection
// made right to left, e.g. (12, -12) anchors at 12 with the cursor at 0. A zero length leaves no
// selection.
void Select(QTextEdit& editor, int start, int length)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// Collects the start of each extra selection in the order the editor holds them, so the
// comparisons below also check the order.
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
    // The value getFindFlags must return. The cases use 1 for backward, 2 for case sensitive and 4
    // for whole words, the values of QTextDocument's FindBackward, FindCaseSensitively and
    // FindWholeWords.
    int flags;
    // Match starts in Text in visiting order. With case sensitivity only 6 and 12 match, since 0
    // is "Alpha" and 21 is "ALPHA". With whole words, 12 drops out because it lies inside
    // "alphabet".
    std::vector<int> found;
};

class FindFlagsTest : public SearchDialogTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FindFlagsTest, FindStepsThroughTheMatchesAndStopsAtTheLast)
{
    const FlagCase& given = GetParam();
    // A backward search starts from the end so that its first stop is the last match, 21 in the
    // case-insensitive cases.
    m_editor.moveCursor(given.options.backward ? QTextCursor::End : QTextCursor::Start);
    FindDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("alpha"), given.options);
    EXPECT_EQ(static_cast<int>(dialog.getFindFlags()), given.flags);

    std::vector<int> reached;
    // Two clicks more than there are matches: no wrap-around to the top.
    for (std::size_t click = 0; click < given.found.size() + 2; ++click) {
        Click(dialog, "find");
        reached.push_back(m_editor.textCursor().selectionStart());
        // Compares case-insensitively so the one check holds for "Alpha" and "ALPHA" too. It also
        // proves a match is still selected after Find runs out.
        EXPECT_EQ(m_editor.textCursor().selectedText().compare(QStringLiteral("alpha"), Qt::CaseInsensitive), 0);
    }

    // Once the matches run out, Find leaves the last one selected. The two extra clicks must
    // therefore report it again rather than wrap around to the first match.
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

    // Find All marks matches in document order whatever the direction. The backward lists are
    // sorted first, and the editor's cursor must end on the last match in the document.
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
    // Replacing from the highest start down keeps the lower starts valid. For {0, 6, 21}, 21 goes
    // first, then 6, then 0, giving "# # alphabet # beta".
    std::sort(found.rbegin(), found.rend());
    for (int start : found)
        expected.replace(start, 5, QStringLiteral("#"));
    EXPECT_EQ(m_editor.toPlainText(), expected);
}

// Eight cases, one for each combination of the three options.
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
    // Selects "be" of "beta" so the test can check that this exact selection comes back.
    Select(m_editor, 27, 2);
    {
        FindDialog dialog(m_editor, nullptr);
        Fill(dialog, QStringLiteral("alpha"), {});
        Click(dialog, "findAll");
        ASSERT_EQ(m_editor.extraSelections().size(), 4);
        // Closing inside the inner scope destroys the dialog before the checks, so they see the
        // editor after both close and destruction.
        Click(dialog, "close");
    }

    EXPECT_TRUE(m_editor.extraSelections().isEmpty());
    EXPECT_EQ(m_editor.textCursor().anchor(), 27);
    EXPECT_EQ(m_editor.textCursor().position(), 29);
}

TEST_F(SearchDialogTest, EnterInTheFindBoxFindsTheNextMatch)
{
    FindDialog dialog(m_editor, nullptr);
    dialog.show();
    auto* findWhat = Child<QLineEdit>(dialog, "findWhat");
    findWhat->setFocus();
    // The editor's cursor is at 0, and the first Return selects the match at 0. A match right at
    // the cursor is therefore found, not skipped.
    QTest::keyClicks(findWhat, QStringLiteral("alpha"));

    QTest::keyClick(findWhat, Qt::Key_Return);
    EXPECT_EQ(m_editor.textCursor().selectionStart(), 0);
    QTest::keyClick(findWhat, Qt::Key_Return);
    EXPECT_EQ(m_editor.textCursor().selectionStart(), 6);
    // Return runs Find and does not close the dialog.
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SearchDialogTest, FindAllAgainReplacesTheEarlierMarks)
{
    FindDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("alpha"), {});
    Click(dialog, "findAll");
    // keyClicks types after the existing "alpha", so the field now holds "alphabet". Its only
    // match is at 12, and it must replace all four earlier marks.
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

    // Find starts from the cursor position 0 rather than from the selection's other end at 12. It
    // therefore finds "Alpha" at 0 first.
    Click(dialog, "find");

    EXPECT_EQ(m_editor.textCursor().selectionStart(), 0);
}

TEST_F(SearchDialogTest, AnEmptyFindTextDoesNothing)
{
    Select(m_editor, 6, 5);
    ReplaceDialog dialog(m_editor, nullptr);
    QTest::keyClicks(Child<QLineEdit>(dialog, "replaceWith"), QStringLiteral("#"));

    // With the find field left empty, every action button is pressed. The text, the marks and the
    // 6..11 selection must all stay as they were.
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
    // A new dialog starts with an empty field and Find disabled.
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
    // Find All stays enabled with an empty field; only Find and the direction buttons follow the
    // text.
    EXPECT_TRUE(Child<QPushButton>(dialog, "findAll")->isEnabled());
}

// Replace by what the editor has selected when the user clicks it.
struct ReplaceCase {
    // The text typed into the find field.
    const char* what;
    // Start and length of the selection made before the dialog opens; see Select for a zero or
    // negative length.
    int start;
    int length;
    bool caseSensitive;
    // Whether Replace must put "#" in place of the selection.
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
    // The options are filled in as backward and case sensitive. The cursor is then put at the
    // start and the direction switched to forward while the dialog is open, so the change after
    // opening must take effect.
    Fill(dialog, QStringLiteral("alpha"), {true, true, false});
    m_editor.moveCursor(QTextCursor::Start);
    Click(dialog, "forward");
    QTest::keyClicks(Child<QLineEdit>(dialog, "replaceWith"), QStringLiteral("alpha-omega"));

    Click(dialog, "find");
    // Find selects "alpha" at 6, and the first Replace puts "alpha-omega" there. The second
    // Replace leaves the text as it is. The last Find lands on 18, the "alpha" of "alphabet", past
    // the "alpha" inside the inserted text at 6.
    Click(dialog, "replace");
    Click(dialog, "replace");
    Click(dialog, "find");

    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("Alpha alpha-omega alphabet ALPHA beta"));
    EXPECT_EQ(m_editor.textCursor().selectionStart(), 18);
}

TEST_F(SearchDialogTest, ReplaceAllMakesOnePassAndIsUndoneInOneStep)
{
    m_editor.setPlainText(QStringLiteral("a aa\na"));
    // Clearing the stacks means the one undo below must account for all of Replace All.
    // isUndoAvailable then shows nothing else is left.
    m_editor.document()->clearUndoRedoStacks();
    ReplaceDialog dialog(m_editor, nullptr);
    Fill(dialog, QStringLiteral("a"), {});
    QTest::keyClicks(Child<QLineEdit>(dialog, "replaceWith"), QStringLiteral("aa"));

    Click(dialog, "replaceAll");

    // One pass: each "a" becomes "aa" once. The inserted text is not searched again, which would
    // never end.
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
    // Stays -1 if the prompter's callback never runs, so a missed dialog cannot pass as four
    // marks.
    qsizetype marked = -1;
    prompter.onDialog = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.parent(), &reader);
        Fill(dialog, QStringLiteral("alpha"), {});
        Click(dialog, "findAll");
        marked = reader.extraSelections().size();
        // Returning Rejected stands for the user closing the window. After that the marks must be
        // gone and the "beta" selection 27..31 restored.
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
    // install puts this prompter in place and returns the one it replaces. The destructor puts
    // that one back, so later tests get the prompter they had before.
    explicit ClosingPrompter(TextReader* reader)
        : m_reader(reader)
        , m_previous(Prompter::install(this))
    {
    }
    ~ClosingPrompter() override { Prompter::install(m_previous); }

    // Deletes the reader while its find window is being run and then reports the window as
    // rejected. The reader must not be deleted again afterwards.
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

    // Passing only requires that findText returns after the reader under it is gone.
    SUCCEED();
}

// Find All and Replace All read each block once and may put a run of
// replacements in as one insertion; every result a user or the dialog can
// see must still be what finding and replacing one match at a time gives.
// Random documents over characters that stress it: letters whose case folds
// (σ, ς and Σ; é and É), a no-break space, digits, a pair of surrogates,
// runs of bold, several blocks, matches next to each other.
class OneAtATimeTest : public ::testing::TestWithParam<unsigned> {
protected:
    using Marks = std::vector<std::pair<int, int>>;

    // Text and formats, merged where the format does not change, block by block.
    static std::vector<std::pair<QString, QTextCharFormat>> Runs(const QTextDocument& document)
    {
        // Each block starts with a U+2029 run with an empty format, and fragments with equal
        // formats merge. Comparing two documents' Runs thus checks text, block breaks and
        // formatting, but not how Qt split the fragments.
        std::vector<std::pair<QString, QTextCharFormat>> runs;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            runs.push_back({QStringLiteral("\u2029"), QTextCharFormat()});
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // The check against U+2029 keeps a block's first fragment from merging into the
                // block marker, even when its format is also empty.
                if (runs.back().second == fragment.charFormat() && runs.back().first != QStringLiteral("\u2029"))
                    runs.back().first += fragment.text();
                else
                    runs.push_back({fragment.text(), fragment.charFormat()});
            }
        }
        return runs;
    }

    // Keeps anchor and position in order, so a selection's direction counts in the comparisons.
    static std::pair<int, int> Ends(const QTextCursor& cursor) { return {cursor.anchor(), cursor.position()}; }

    QString pick(const QStringList& from, int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += from.at(static_cast<int>(m_random() % from.size()));
        return text;
    }

    // Returns 0..bound-1, and 0 for bound <= 0 so an empty range never divides by zero. Example:
    // an empty document has length 0, and below(1) is 0.
    int below(int bound) { return bound > 0 ? static_cast<int>(m_random() % static_cast<unsigned>(bound)) : 0; }

    void fill(QTextDocument& document)
    {
        QTextCursor cursor(&document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        const QStringList characters = {"a", "a", "A", "b", " ", " ", "-", "\u00a0", "\u00e9", "\u00c9",
                                        "\u03c3", "\u03c2", "\u03a3", "1", "\U0001d49c"};
        // Between 1 and 16 pieces of 1 to 8 characters. A piece starts a new block with chance 1/8
        // and is bold with chance 1/6.
        for (int piece = below(16) + 1; piece > 0; --piece) {
            if (below(8) == 0)
                cursor.insertBlock();
            cursor.insertText(pick(characters, below(8) + 1), below(6) == 0 ? bold : QTextCharFormat());
        }
        // The needle has 1 or 2 entries. The replacement has 0 to 2, so an empty replacement that
        // deletes the matches is among the cases.
        m_needle = pick({"a", "a", "A", " ", "-", "\u00a0", "\u00c9", "\u03c3", "1", "\U0001d49c"}, below(2) + 1);
        m_replacement = pick({"a", "b", "#", " ", "\u00a0", "\u03c3"}, below(3));
        // With chance 1/5 the replacement contains the needle, which checks that the inserted text
        // is not searched again.
        if (below(5) == 0)
            m_replacement.append(m_needle);
        // A replacement that breaks the line makes blocks as it goes in.
        if (below(8) == 0)
            m_replacement.append(QLatin1Char('\n'));
        m_options = {below(2) == 0, below(2) == 0, below(2) == 0};
    }

    // Only the case and whole-word flags. The oracle always walks forward from the start, and the
    // direction is added where Find is checked.
    QTextDocument::FindFlags flags() const
    {
        QTextDocument::FindFlags flags;
        if (m_options.caseSensitive)
            flags |= QTextDocument::FindCaseSensitively;
        if (m_options.wholeWords)
            flags |= QTextDocument::FindWholeWords;
        return flags;
    }

    // Seeded from the test parameter, so each seed replays the same documents. The seeds run from
    // 1 to 30, as Range excludes its end.
    std::mt19937 m_random{GetParam()};
    QString m_needle;
    QString m_replacement;
    Options m_options;
};

TEST_P(OneAtATimeTest, FindAllMarksWhatFindingOnFromEachMatchFinds)
{
    for (int round = 0; round < 25; ++round) {
        QTextEdit editor;
        fill(*editor.document());
        SCOPED_TRACE((editor.toPlainText() + QStringLiteral(" / ") + m_needle).toStdString());
        Marks expected;
        // QTextDocument::find from a cursor with a selection searches after that selection.
        // Chaining from each match therefore gives the matches without overlaps.
        for (QTextCursor match = editor.document()->find(m_needle, 0, flags()); !match.isNull();
             match = editor.document()->find(m_needle, match, flags()))
            expected.push_back(Ends(match));
        FindDialog dialog(editor, nullptr);
        Fill(dialog, QString(), m_options);
        // The needle is set whole with setText after Fill has chosen the options with an empty
        // text.
        Child<QLineEdit>(dialog, "findWhat")->setText(m_needle);

        Click(dialog, "findAll");

        Marks marks;
        for (const auto& mark : editor.extraSelections())
            marks.push_back(Ends(mark.cursor));
        EXPECT_EQ(marks, expected);
    }
}

TEST_P(OneAtATimeTest, ReplaceAllEndsWhereReplacingEachMatchInTurnEnds)
{
    for (int round = 0; round < 25; ++round) {
        // Index 0 collects the editor's contentsChange triples and index 1 the oracle's. The two
        // sequences must be equal, so the dialog's edits must be reported as replacing each match
        // in turn would report them.
        std::vector<std::vector<int>> changes(2);
        QTextEdit editor;
        QTextEdit oracle;
        fill(*editor.document());
        editor.document()->clearUndoRedoStacks();
        // The oracle gets its own copy of the document, with the same formats and an empty undo
        // stack of its own.
        oracle.setDocument(editor.document()->clone(&oracle));
        oracle.document()->clearUndoRedoStacks();
        const auto original = Runs(*editor.document());
        SCOPED_TRACE(
            (editor.toPlainText() + QStringLiteral(" / ") + m_needle + QStringLiteral(" / ") + m_replacement).toStdString());
        // characterCount includes the final block separator, so positions run 0..length. For "ab",
        // characterCount is 3, length 2, and anchor and position fall in 0..2.
        const int length = editor.document()->characterCount() - 1;
        const int anchor = below(length + 1);
        const int position = below(length + 1);
        QTextCursor selection(editor.document());
        selection.setPosition(anchor);
        selection.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(selection);
        // Marks of an earlier search with another text, or of this one.
        const int markKind = below(3);
        if (markKind == 1) {
            QList<QTextEdit::ExtraSelection> marks;
            for (int count = below(4); count > 0; --count) {
                QTextCursor mark(editor.document());
                mark.setPosition(below(length + 1));
                mark.setPosition(below(length + 1), QTextCursor::KeepAnchor);
                marks.append({mark, QTextCharFormat()});
            }
            editor.setExtraSelections(marks);
        }
        auto dialog = std::make_unique<ReplaceDialog>(editor, nullptr);
        Fill(*dialog, QString(), m_options);
        Child<QLineEdit>(*dialog, "findWhat")->setText(m_needle);
        Child<QLineEdit>(*dialog, "replaceWith")->setText(m_replacement);
        if (markKind == 2)
            Click(*dialog, "findAll");

        // The same document and cursors, replaced one match at a time.
        QTextDocument& document = *oracle.document();
        // Cursors in the oracle's document move with its edits. saved ends where the editor's
        // selection must be after closing, searched where the next Find starts from, and
        // oracleMarks where the marks must be.
        QTextCursor saved(&document);
        saved.setPosition(anchor);
        saved.setPosition(position, QTextCursor::KeepAnchor);
        QTextCursor searched(&document);
        searched.setPosition(position);
        std::vector<QTextCursor> oracleMarks;
        for (const auto& mark : editor.extraSelections()) {
            QTextCursor copy(&document);
            copy.setPosition(mark.cursor.anchor());
            copy.setPosition(mark.cursor.position(), QTextCursor::KeepAnchor);
            oracleMarks.push_back(copy);
        }
        for (QTextDocument* changed : {editor.document(), &document})
            QObject::connect(changed, &QTextDocument::contentsChange, changed,
                             [&changes, changed, &document](int from, int removed, int added) {
                                 // changed == &document is true for the oracle, so its changes go
                                 // to index 1.
                                 changes[changed == &document].insert(changes[changed == &document].end(),
                                                                       {from, removed, added});
                             });
        QTextCursor block(&document);
        // One edit block makes all the oracle's replacements a single undo step, matching Replace
        // All.
        block.beginEditBlock();
        QTextCursor last;
        for (QTextCursor match = document.find(m_needle, 0, flags()); !match.isNull();
             match = document.find(m_needle, match, flags())) {
            // insertText replaces the match and leaves the cursor after the inserted text. The
            // next find starts there, so matches inside the replacement are skipped.
            match.insertText(m_replacement);
            last = match;
        }
        block.endEditBlock();
        if (!last.isNull())
            oracle.setTextCursor(last);

        Click(*dialog, "replaceAll");

        EXPECT_EQ(Runs(*editor.document()), Runs(document));
        EXPECT_EQ(changes[0], changes[1]);
        // After Replace All the cursor stands where the last replacement ended, or keeps the
        // starting selection when nothing matched.
        EXPECT_EQ(Ends(editor.textCursor()), Ends(last.isNull() ? selection : last));
        Marks marks;
        Marks expectedMarks;
        for (const auto& mark : editor.extraSelections())
            marks.push_back(Ends(mark.cursor));
        for (const QTextCursor& mark : oracleMarks)
            expectedMarks.push_back(Ends(mark));
        EXPECT_EQ(marks, expectedMarks);
        // Find goes on from where the dialog's search stood.
        Click(*dialog, m_options.backward ? "backward" : "forward");
        Click(*dialog, "find");
        const QTextCursor next = document.find(
            m_needle, searched, flags() | (m_options.backward ? QTextDocument::FindBackward : QTextDocument::FindFlags()));
        // Compared only when the oracle finds a next match.
        if (!next.isNull()) {
            EXPECT_EQ(Ends(editor.textCursor()), Ends(next));
        }
        // Closing gives the cursor back where the edits took it.
        dialog.reset();
        EXPECT_EQ(Ends(editor.textCursor()), Ends(saved));
        // Gives the oracle the same cursor so that undo and redo can be compared cursor for
        // cursor.
        oracle.setTextCursor(saved);

        editor.undo();
        oracle.undo();
        EXPECT_EQ(Runs(*editor.document()), original);
        EXPECT_EQ(Ends(editor.textCursor()), Ends(oracle.textCursor()));
        editor.redo();
        oracle.redo();
        EXPECT_EQ(Runs(*editor.document()), Runs(document));
        EXPECT_EQ(Ends(editor.textCursor()), Ends(oracle.textCursor()));
        // Stops at the first round with a failure, so the output shows that one document.
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OneAtATimeTest, ::testing::Range(1u, 31u));

} // namespace
