// The spell-check dialog walking a QTextEdit over the built-in English
// dictionary, driven through its buttons as a user would.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <hunspell/hunspell.hxx>

#include "spellchecker.h"
#include "spellcheckerdialog.h"
#include "utils.h"

// Readable texts in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// What the word label shows once the walk has nothing left to stop on.
const QString Complete = QStringLiteral("The spell check is complete.");

// The process-wide checker, loaded afresh for every test, so that words one
// test taught it do not reach the next.
class SpellCheckerDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SpellChecker* checker = SpellChecker::instance();
        // The resources are copied to temporary files held by the fixture. The paths stay valid
        // for the whole test, and the checker is pointed at them.
        checker->setDictionaryFile(
            utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.dic"), m_dictionary)
                .toStdString());
        checker->setAffixFile(
            utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.aff"), m_affix).toStdString());
        checker->reset();
        // reset builds the checker from the files just set. A null one would make every later
        // check meaningless.
        ASSERT_NE(checker->getSpellChecker(), nullptr);
    }

    // Resetting here happens before the members and their temporary files are destroyed.
    void TearDown() override { SpellChecker::instance()->reset(); }

    static bool Knows(const QString& word)
    {
        // Asks Hunspell directly with the UTF-8 bytes, outside any dialog, to see what the checker
        // itself knows.
        return SpellChecker::instance()->getSpellChecker()->spell(word.toUtf8().toStdString());
    }

    static QPushButton* Button(const SpellCheckerDialog& dialog, const char* name)
    {
        // Returns null when no button has that name.
        return dialog.findChild<QPushButton*>(QLatin1String(name));
    }
    static QString Shown(const SpellCheckerDialog& dialog)
    {
        // The label shows either the word the walk stopped on or Complete.
        return dialog.findChild<QLabel*>(QStringLiteral("word"))->text();
    }
    static QListWidget* Suggestions(const SpellCheckerDialog& dialog)
    {
        return dialog.findChild<QListWidget*>(QStringLiteral("suggestions"));
    }
    static void Click(const SpellCheckerDialog& dialog, const char* name)
    {
        // QTest::mouseClick presses and releases the left button at the button's centre, as a user
        // would.
        QTest::mouseClick(Button(dialog, name), Qt::LeftButton);
    }
    // Chooses a suggestion as the user would, by clicking its row.
    static void Choose(const SpellCheckerDialog& dialog, const QString& suggestion)
    {
        QListWidget* list = Suggestions(dialog);
        const QList<QListWidgetItem*> rows = list->findItems(suggestion, Qt::MatchExactly);
        // An ASSERT inside this void helper ends only the helper, not the calling test.
        ASSERT_FALSE(rows.isEmpty()) << suggestion.toStdString();
        list->setCurrentItem(rows.front());
    }

    // Every word the walk stops on, answering each stop with Ignore.
    static std::vector<std::string> Stops(SpellCheckerDialog& dialog, QTextEdit& editor)
    {
        std::vector<std::string> stops;
        // The cap of 100 stops ends the loop if the walk never reaches Complete.
        while (Shown(dialog) != Complete && stops.size() < 100) {
            stops.push_back(Shown(dialog).toStdString());
            // The editor highlights the word the dialog shows.
            EXPECT_EQ(editor.textCursor().selectedText(), Shown(dialog));
            EXPECT_TRUE(Button(dialog, "Ignore")->isEnabled());
            Click(dialog, "Ignore");
        }
        return stops;
    }

    QTemporaryFile m_dictionary;
    QTemporaryFile m_affix;
};

TEST_F(SpellCheckerDialogTest, EmptyDocumentIsCompleteAtOnceWithOnlyCloseEnabled)
{
    QTextEdit editor;
    SpellCheckerDialog dialog(editor, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spell Checker"));
    EXPECT_EQ(Shown(dialog), Complete);
    for (const char* name : {"Ignore", "IgnoreAll", "Change", "ChangeAll", "AddToDictionary"})
        EXPECT_FALSE(Button(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(Button(dialog, "Close")->isEnabled());
    EXPECT_EQ(Suggestions(dialog)->count(), 0);
}

TEST_F(SpellCheckerDialogTest, ButtonsCarryTheCatalogueTexts)
{
    QTextEdit editor;
    SpellCheckerDialog dialog(editor, nullptr);
    EXPECT_EQ(Button(dialog, "Ignore")->text(), QStringLiteral("Ignore"));
    EXPECT_EQ(Button(dialog, "IgnoreAll")->text(), QStringLiteral("Ignore All"));
    EXPECT_EQ(Button(dialog, "Change")->text(), QStringLiteral("Change"));
    EXPECT_EQ(Button(dialog, "ChangeAll")->text(), QStringLiteral("Change All"));
    EXPECT_EQ(Button(dialog, "AddToDictionary")->text(), QStringLiteral("Add to Dictionary"));
    EXPECT_EQ(Button(dialog, "Close")->text(), QStringLiteral("&Close"));
    EXPECT_FALSE(dialog.windowIcon().isNull());
}

struct WalkCase {
    const char* name;
    // The words the walk must stop on, in text order.
    const char* text;  // HTML when it starts with '<'
    std::vector<const char*> stops;
};

// Lets gtest name each case in its output by the case name.
void PrintTo(const WalkCase& walk, std::ostream* out)
{
    *out << walk.name;
}

class SpellCheckerWalkTest : public SpellCheckerDialogTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(SpellCheckerWalkTest, StopsOnExactlyTheUnknownWordsInTextOrder)
{
    QTextEdit editor;
    const QString text = QString::fromUtf8(GetParam().text);
    if (text.startsWith(QLatin1Char('<')))
        editor.setHtml(text);
    else
        editor.setPlainText(text);
    // Taken after loading, since the plain text of an HTML source differs from the source itself.
    const QString before = editor.toPlainText();

    SpellCheckerDialog dialog(editor, nullptr);
    const std::vector<std::string> expected(GetParam().stops.begin(), GetParam().stops.end());
    EXPECT_EQ(Stops(dialog, editor), expected);
    EXPECT_EQ(editor.toPlainText(), before);  // Ignore changes nothing
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpellCheckerWalkTest,
    ::testing::Values(
        WalkCase{"WordsAfterBracketsAndQuotes", "He wrote (recieve) and \"teh\"", {"recieve", "teh"}},
        WalkCase{"EveryKindOfBracketAndQuote", "'teh' [recieve] {wrold} \u201cGxkzqv\u201d", {"teh", "recieve",
                                                                                              "wrold", "Gxkzqv"}},
        WalkCase{"WordsJoinedByPunctuation", "teh.recieve,wrold;Gxkzqv", {"teh", "recieve", "wrold", "Gxkzqv"}},
        WalkCase{"ContractionsWithEitherApostrophe", "It isn't so, it wouldn't be; they don\u2019t know.", {}},
        WalkCase{"ApostrophesAroundAWordAreQuotes", "the students' 'teh'", {"teh"}},
        WalkCase{"OneCharacterWordsAreNeverReported", "\u0436 \u4e2d \U0001D538 ( x", {}},
        WalkCase{"TwoCharacterWordsAreChecked", "\u0436\u0436 of", {"\u0436\u0436"}},
        WalkCase{"WordsAcrossParagraphs", "house\nteh\n\nrecieve", {"teh", "recieve"}},
        WalkCase{"WordsInTableCellsAndAroundImages",
                 "<table><tr><td>teh</td><td></td></tr><tr><td><table><tr><td>wrold</td></tr></table></td>"
                 "<td>x</td></tr></table><p>a<img src=\"none.png\">recieve <hr/> Gxkzqv</p>",
                 {"teh", "wrold", "recieve", "Gxkzqv"}},
        WalkCase{"TrailingBlanksAndEmptyLines", "teh   \n\n   ", {"teh"}}));

struct StopCase {
    const char* word;
    const char* firstSuggestion;  // none when null
};

void PrintTo(const StopCase& stop, std::ostream* out)
{
    *out << stop.word;
}

class SpellCheckerStopTest : public SpellCheckerDialogTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SpellCheckerStopTest, OffersChangeOnlyWithASuggestionChosen)
{
    QTextEdit editor;
    // The word sits between known words as "a WORD here", so the dialog stops on it as soon as it
    // opens.
    editor.setPlainText(QStringLiteral("a %1 here").arg(QLatin1String(GetParam().word)));
    SpellCheckerDialog dialog(editor, nullptr);
    ASSERT_EQ(Shown(dialog), QLatin1String(GetParam().word));
    const bool suggested = GetParam().firstSuggestion != nullptr;
    if (suggested) {
        ASSERT_GE(Suggestions(dialog)->count(), 1);
        EXPECT_EQ(Suggestions(dialog)->item(0)->text(), QLatin1String(GetParam().firstSuggestion));
        EXPECT_EQ(Suggestions(dialog)->currentRow(), 0);
    } else {
        EXPECT_EQ(Suggestions(dialog)->count(), 0);
    }
    // Change and Change All are enabled exactly when there is a suggestion, and the first one is
    // already chosen.
    EXPECT_EQ(Button(dialog, "Change")->isEnabled(), suggested);
    EXPECT_EQ(Button(dialog, "ChangeAll")->isEnabled(), suggested);
    EXPECT_TRUE(Button(dialog, "Ignore")->isEnabled());
    EXPECT_TRUE(Button(dialog, "IgnoreAll")->isEnabled());
    EXPECT_TRUE(Button(dialog, "AddToDictionary")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Words, SpellCheckerStopTest,
                         ::testing::Values(StopCase{"Qwfpgjluy", nullptr}, StopCase{"recieve", "receive"}));

TEST_F(SpellCheckerDialogTest, IgnoreAllPassesOnlyTheSameCase)
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("Wrold and wrold and Wrold"));
    SpellCheckerDialog dialog(editor, nullptr);
    ASSERT_EQ(Shown(dialog), QStringLiteral("Wrold"));
    // Ignore All passes the later "Wrold" but not "wrold", which differs only in case. After
    // Ignore on "wrold", the walk is complete.
    Click(dialog, "IgnoreAll");
    EXPECT_EQ(Shown(dialog), QStringLiteral("wrold"));
    Click(dialog, "Ignore");
    EXPECT_EQ(Shown(dialog), Complete);
}

TEST_F(SpellCheckerDialogTest, ChangeReplacesOnlyThisWordAndKeepsItsLook)
{
    QTextEdit editor;
    editor.setHtml(QStringLiteral("<p>A <b>teh</b> and teh</p>"));
    SpellCheckerDialog dialog(editor, nullptr);
    ASSERT_EQ(Shown(dialog), QStringLiteral("teh"));
    Choose(dialog, QStringLiteral("the"));
    Click(dialog, "Change");
    // Only the bold first "teh" changes; the walk moves on to the second one.
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("A the and teh"));
    EXPECT_EQ(Shown(dialog), QStringLiteral("teh"));  // the second one is not changed by Change

    QTextCursor changed(editor.document());
    // QTextCursor::charFormat gives the format of the character before the position, here the
    // replacement's first letter.
    changed.setPosition(3);  // after the "t" of the replacement
    EXPECT_EQ(changed.charFormat().fontWeight(), QFont::Bold);
    changed.setPosition(2);  // after the blank before it
    EXPECT_NE(changed.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(SpellCheckerDialogTest, ChangeAllReplacesLaterOccurrencesWithoutStopping)
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("teh cat, (teh) dog and Teh teh"));
    SpellCheckerDialog dialog(editor, nullptr);
    ASSERT_EQ(Shown(dialog), QStringLiteral("teh"));
    Choose(dialog, QStringLiteral("the"));
    // Change All does not change later copies at once. The text still ends in "teh" when the walk
    // stops on "Teh". That copy becomes "the" only when the walk reaches it after Ignore, and it
    // does not stop there.
    Click(dialog, "ChangeAll");
    // Only the differently written "Teh" is left to stop on.
    EXPECT_EQ(Shown(dialog), QStringLiteral("Teh"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("the cat, (the) dog and Teh teh"));
    Click(dialog, "Ignore");
    EXPECT_EQ(Shown(dialog), Complete);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("the cat, (the) dog and Teh the"));
}

TEST_F(SpellCheckerDialogTest, WordsIgnoredEverywhereOutliveTheDialogButChangesDoNot)
{
    const QString word = QStringLiteral("Quillmoorish");
    ASSERT_FALSE(Knows(word));
    {
        QTextEdit editor;
        editor.setPlainText(QStringLiteral("Quillmoorish teh"));
        SpellCheckerDialog dialog(editor, nullptr);
        ASSERT_EQ(Shown(dialog), word);
        Click(dialog, "IgnoreAll");
        ASSERT_EQ(Shown(dialog), QStringLiteral("teh"));
        Choose(dialog, QStringLiteral("the"));
        Click(dialog, "ChangeAll");
        ASSERT_EQ(Shown(dialog), Complete);
        // Known only once the dialog is gone.
        EXPECT_FALSE(Knows(word));
    }
    EXPECT_TRUE(Knows(word));
    // Ignored words do not become dictionary entries.
    EXPECT_TRUE(SpellChecker::instance()->getDictionaryEntries().isEmpty());

    QTextEdit other;
    other.setPlainText(QStringLiteral("teh Quillmoorish"));
    SpellCheckerDialog second(other, nullptr);
    // The second dialog stops on "teh" again and leaves it as it is, so Change All's choice did
    // not outlive the first dialog.
    EXPECT_EQ(Shown(second), QStringLiteral("teh"));
    EXPECT_EQ(other.toPlainText(), QStringLiteral("teh Quillmoorish"));
    Click(second, "Ignore");
    EXPECT_EQ(Shown(second), Complete);
}

TEST_F(SpellCheckerDialogTest, AddedWordIsKeptForUploadAndPassedForTheRestOfTheRun)
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("Quillmoorish and Quillmoorish, wrold"));
    {
        SpellCheckerDialog dialog(editor, nullptr);
        ASSERT_EQ(Shown(dialog), QStringLiteral("Quillmoorish"));
        Click(dialog, "AddToDictionary");
        // The second "Quillmoorish" is passed without a stop, and the walk goes on to "wrold".
        EXPECT_EQ(Shown(dialog), QStringLiteral("wrold"));
        const QSet<DictionaryEntry>& entries = SpellChecker::instance()->getDictionaryEntries();
        ASSERT_EQ(entries.size(), 1);
        const DictionaryEntry& entry = *entries.begin();
        // Added with an empty description and definition and default access.
        EXPECT_EQ(entry.getWord(), "Quillmoorish");
        EXPECT_EQ(entry.getDescription(), "");
        EXPECT_EQ(entry.getDefinition(), "");
        EXPECT_EQ(entry.getAccess(), DictionaryEntry::DefaultAccess);
    }
    EXPECT_TRUE(Knows(QStringLiteral("Quillmoorish")));
}

TEST_F(SpellCheckerDialogTest, CloseEndsTheDialogWherever)
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("teh wrold"));
    SpellCheckerDialog dialog(editor, nullptr);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    Click(dialog, "Close");
    EXPECT_FALSE(dialog.isVisible());
    // Closing in the middle of the walk changes nothing in the text.
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("teh wrold"));
}

}  // namespace
