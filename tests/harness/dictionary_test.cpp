// A word added to the dictionary in the spell-check dialog, followed through
// the whole client: it waits in the spell checker, log-off stores it on the
// server, and the next log-on teaches it to a fresh checker.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <hunspell/hunspell.hxx>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "consoleview.h"
#include "registry.h"
#include "spellchecker.h"
#include "spellcheckerdialog.h"
#include "windowharness.h"

namespace {

bool Knows(const std::string& word)
{
    return SpellChecker::instance()->getSpellChecker()->spell(word);
}

TEST(DictionaryThroughTheConsole, AddedWordIsUploadedAtLogOffAndKnownAfterTheNextLogOn)
{
    const std::string word = "Quillmoorish";
    std::map<std::int32_t, std::vector<std::string>> kept;
    {
        harness::WindowHarness client;
        ASSERT_TRUE(client.ready());
        ASSERT_TRUE(client.logOn());
        const std::int32_t userId = ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id();
        ASSERT_FALSE(Knows(word));

        {
            QTextEdit editor;
            editor.setPlainText(QStringLiteral("The Quillmoorish tale"));
            SpellCheckerDialog dialog(editor, client.console());
            ASSERT_EQ(dialog.findChild<QLabel*>(QStringLiteral("word"))->text(), QString::fromStdString(word));
            dialog.findChild<QPushButton*>(QStringLiteral("AddToDictionary"))->click();
        }
        const QSet<DictionaryEntry>& entries = SpellChecker::instance()->getDictionaryEntries();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries.begin()->getWord(), word);
        EXPECT_EQ(entries.begin()->getDescription(), "");
        EXPECT_EQ(entries.begin()->getDefinition(), "");
        EXPECT_EQ(entries.begin()->getAccess(), DictionaryEntry::DefaultAccess);

        ASSERT_TRUE(client.logOff());
        std::lock_guard<std::mutex> lock(client.server().storeMutex());
        const std::vector<std::string>& stored = client.store().dictionaries[userId];
        EXPECT_EQ(std::count(stored.begin(), stored.end(), word), 1);
        kept = client.store().dictionaries;
    }

    // Log-off ends the program; the next one starts with the built-in
    // dictionary alone, against a server that kept the user's words.
    harness::WindowHarness next;
    ASSERT_TRUE(next.ready());
    {
        std::lock_guard<std::mutex> lock(next.server().storeMutex());
        next.store().dictionaries = kept;
    }
    ASSERT_FALSE(Knows(word));
    ASSERT_TRUE(next.logOn());
    EXPECT_TRUE(Knows(word));
    // Stored words are not uploaded again.
    EXPECT_TRUE(SpellChecker::instance()->getDictionaryEntries().isEmpty());
}

}  // namespace
