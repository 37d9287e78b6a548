// The spell checker over the built-in English dictionary, and the user's
// own words of a session.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <hunspell/hunspell.hxx>

#include <ace/Log_Msg.h>

#include "dictionaryentry.h"
#include "spellchecker.h"
#include "utils.h"

namespace {

class SpellCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same copy start-up makes, into temporary files.
        m_dictionary = utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.dic"), m_dictionaryFile)
                           .toStdString();
        m_affix = utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.aff"), m_affixFile)
                      .toStdString();
        ASSERT_FALSE(m_dictionary.empty());
        ASSERT_FALSE(m_affix.empty());
    }

    void load() {
        m_checker.setDictionaryFile(m_dictionary);
        m_checker.setAffixFile(m_affix);
        m_checker.reset();
        ASSERT_NE(m_checker.getSpellChecker(), nullptr);
    }

    QTemporaryFile m_dictionaryFile;
    QTemporaryFile m_affixFile;
    std::string m_dictionary;
    std::string m_affix;
    SpellChecker m_checker;
};

TEST_F(SpellCheckerTest, HasNoCheckerAndNoWordsBeforeTheFirstReset) {
    EXPECT_EQ(m_checker.getSpellChecker(), nullptr);
    EXPECT_TRUE(m_checker.getDictionaryEntries().isEmpty());
    m_checker.setDictionaryFile(m_dictionary);
    m_checker.setAffixFile(m_affix);
    EXPECT_EQ(m_checker.getSpellChecker(), nullptr);
}

TEST_F(SpellCheckerTest, BuiltInDictionaryKnowsEnglishAndSuggestsFixes) {
    load();
    EXPECT_EQ(m_checker.getSpellChecker()->get_dict_encoding(), "UTF-8");
    Hunspell* hunspell = m_checker.getSpellChecker();
    EXPECT_TRUE(hunspell->spell(std::string("house")));
    EXPECT_TRUE(hunspell->spell(std::string("houses")));  // through the affix rules
    EXPECT_FALSE(hunspell->spell(std::string("hosue")));
    const std::vector<std::string> suggestions = hunspell->suggest(std::string("hosue"));
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "house"), suggestions.end());
}

TEST_F(SpellCheckerTest, ResetForgetsTaughtWordsAndTheSessionsEntries) {
    load();
    m_checker.getSpellChecker()->add(std::string("Zwiebelkuchen"));
    m_checker.addDictionaryEntry(DictionaryEntry("Zwiebelkuchen", "", "", DictionaryEntry::DefaultAccess));
    ASSERT_TRUE(m_checker.getSpellChecker()->spell(std::string("Zwiebelkuchen")));

    m_checker.reset();
    EXPECT_FALSE(m_checker.getSpellChecker()->spell(std::string("Zwiebelkuchen")));
    EXPECT_TRUE(m_checker.getDictionaryEntries().isEmpty());
}

// Start-up loads the dictionary on a thread of its own; whoever asks first
// gets the finished checker, as if reset() had run.
TEST_F(SpellCheckerTest, BackgroundLoadGivesTheSameFreshChecker) {
    load();
    m_checker.getSpellChecker()->add(std::string("Zwiebelkuchen"));
    m_checker.addDictionaryEntry(DictionaryEntry("Zwiebelkuchen", "", "", DictionaryEntry::DefaultAccess));

    m_checker.resetInBackground();
    EXPECT_TRUE(m_checker.getDictionaryEntries().isEmpty());
    Hunspell* loaded = m_checker.getSpellChecker();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->spell(std::string("houses")));
    EXPECT_FALSE(loaded->spell(std::string("Zwiebelkuchen")));
    EXPECT_EQ(m_checker.getSpellChecker(), loaded);
}

TEST_F(SpellCheckerTest, ResetWhileLoadingWaitsForTheLoad) {
    m_checker.setDictionaryFile(m_dictionary);
    m_checker.setAffixFile(m_affix);
    m_checker.resetInBackground();
    m_checker.reset();
    ASSERT_NE(m_checker.getSpellChecker(), nullptr);
    EXPECT_TRUE(m_checker.getSpellChecker()->spell(std::string("house")));
}

// Start-up has the loading thread write the two files first: the load must
// read what that step wrote, and a step that fails loads nothing.
TEST_F(SpellCheckerTest, BackgroundLoadReadsTheFilesItsFirstStepWrote) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::string dictionary = directory.filePath(QStringLiteral("later.dic")).toStdString();
    const std::string affix = directory.filePath(QStringLiteral("later.aff")).toStdString();
    m_checker.setDictionaryFile(dictionary);
    m_checker.setAffixFile(affix);
    m_checker.resetInBackground([this, dictionary, affix] {
        return QFile::copy(QString::fromStdString(m_dictionary), QString::fromStdString(dictionary)) &&
               QFile::copy(QString::fromStdString(m_affix), QString::fromStdString(affix));
    });
    ASSERT_NE(m_checker.getSpellChecker(), nullptr);
    EXPECT_TRUE(m_checker.getSpellChecker()->spell(std::string("houses")));

    ACE_LOG_MSG->clr_flags(ACE_Log_Msg::STDERR);
    m_checker.resetInBackground([] { return false; });
    EXPECT_EQ(m_checker.getSpellChecker(), nullptr);
    ACE_LOG_MSG->set_flags(ACE_Log_Msg::STDERR);
}

// Start-up lets the load idle a moment; whoever asks for the checker ends
// the wait at once instead of sitting it out (here an hour).
TEST_F(SpellCheckerTest, AnIdlingLoadStartsAsSoonAsTheCheckerIsWanted) {
    m_checker.setDictionaryFile(m_dictionary);
    m_checker.setAffixFile(m_affix);
    auto prepared = std::make_shared<std::atomic<bool>>(false);
    m_checker.resetInBackground(
        [prepared] {
            *prepared = true;
            return true;
        },
        std::chrono::hours(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(*prepared);

    ASSERT_NE(m_checker.getSpellChecker(), nullptr);
    EXPECT_TRUE(*prepared);
    EXPECT_TRUE(m_checker.getSpellChecker()->spell(std::string("house")));
}

// A program that quits while the load still idles loads nothing, and the
// thread goes at once rather than after its idle time.
TEST_F(SpellCheckerTest, ACheckerGoneWhileItsLoadIdlesLoadsNothing) {
    auto prepared = std::make_shared<std::atomic<bool>>(false);
    {
        SpellChecker checker;
        checker.setDictionaryFile(m_dictionary);
        checker.setAffixFile(m_affix);
        checker.resetInBackground(
            [prepared] {
                *prepared = true;
                return true;
            },
            std::chrono::hours(1));
        ASSERT_GT(prepared.use_count(), 1) << "the loading thread holds its first step";
    }
    // The thread lets go of its first step when it ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (prepared.use_count() > 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(prepared.use_count(), 1) << "the loading thread still waits";
    EXPECT_FALSE(*prepared);
}

// A user who quits while the dictionary still loads must not wait for a
// load nobody will use. Here the load never ends: its affix file is a pipe
// nobody writes to. A process of its own destroys the checker, as the
// client's exit does, and ends; a wait would hang it until the alarm kills
// it.
TEST(SpellCheckerExitTest, ExitDuringALoadDoesNotWaitForIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::string pipe = directory.filePath(QStringLiteral("never.aff")).toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            ::alarm(20);
            auto checker = std::make_unique<SpellChecker>();
            checker->setAffixFile(pipe);
            checker->setDictionaryFile(pipe);
            checker->resetInBackground();
            checker.reset();
            // This process ends without unwinding: its folder would stay behind.
            directory.remove();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SpellCheckerTest, ClearingTheEntriesKeepsWhatTheCheckerWasTaught) {
    load();
    Hunspell* before = m_checker.getSpellChecker();
    before->add(std::string("Zwiebelkuchen"));
    m_checker.addDictionaryEntry(DictionaryEntry("Zwiebelkuchen", "", "", DictionaryEntry::DefaultAccess));
    m_checker.clearDictionaryEntries();
    EXPECT_TRUE(m_checker.getDictionaryEntries().isEmpty());
    EXPECT_EQ(m_checker.getSpellChecker(), before);
    EXPECT_TRUE(before->spell(std::string("Zwiebelkuchen")));
}

TEST_F(SpellCheckerTest, NewPathsWaitForTheNextReset) {
    load();
    Hunspell* before = m_checker.getSpellChecker();
    m_checker.setDictionaryFile("/nonexistent/resource.dic");
    EXPECT_EQ(m_checker.getSpellChecker(), before);
    EXPECT_TRUE(m_checker.getSpellChecker()->spell(std::string("house")));
}

TEST_F(SpellCheckerTest, FirstEntryOfAWordIsKeptAndCaseMakesADifferentWord) {
    m_checker.addDictionaryEntry(DictionaryEntry("Quillmoor", "first", "", DictionaryEntry::DefaultAccess));
    m_checker.addDictionaryEntry(DictionaryEntry("Quillmoor", "second", "def", DictionaryEntry::Access(3)));
    m_checker.addDictionaryEntry(DictionaryEntry("quillmoor", "", "", DictionaryEntry::DefaultAccess));

    const QSet<DictionaryEntry>& entries = m_checker.getDictionaryEntries();
    ASSERT_EQ(entries.size(), 2);
    const auto found = entries.find(DictionaryEntry("Quillmoor", "other", "other", DictionaryEntry::Access(9)));
    ASSERT_NE(found, entries.end());
    EXPECT_EQ(found->getDescription(), "first");
    EXPECT_EQ(found->getAccess(), DictionaryEntry::DefaultAccess);
}

TEST(DictionaryEntryTest, EqualityAndHashFollowTheWordAlone) {
    const DictionaryEntry a("word", "one", "x", DictionaryEntry::DefaultAccess);
    const DictionaryEntry b("word", "two", "y", DictionaryEntry::Access(2));
    const DictionaryEntry c("Word", "one", "x", DictionaryEntry::DefaultAccess);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_EQ(qHash(a), qHash(b));
}

TEST(DictionaryEntryTest, RecordCarriesEveryFieldEvenWhenEmpty) {
    const brel::data::Dictionary record = DictionaryEntry("colour", "", "", DictionaryEntry::DefaultAccess);
    EXPECT_EQ(record.dictionary_word(), "colour");
    EXPECT_EQ(record.dictionary_description_enum_case(), brel::data::Dictionary::kDictionaryDescription);
    EXPECT_EQ(record.dictionary_definition_enum_case(), brel::data::Dictionary::kDictionaryDefinition);
    EXPECT_EQ(record.dictionary_access_enum_case(), brel::data::Dictionary::kDictionaryAccess);
    EXPECT_EQ(record.dictionary_access(), 0);
    // The caller adds the user.
    EXPECT_EQ(record.dictionary_user_id_enum_case(), brel::data::Dictionary::DICTIONARY_USER_ID_ENUM_NOT_SET);
}

TEST(DictionaryEntryTest, EntryWithoutAWordGivesAnEmptyRecord) {
    const brel::data::Dictionary record = DictionaryEntry("", "text", "text", DictionaryEntry::Access(1));
    EXPECT_EQ(record.ByteSizeLong(), 0u);
    EXPECT_EQ(record.dictionary_word_enum_case(), brel::data::Dictionary::DICTIONARY_WORD_ENUM_NOT_SET);
}

}  // namespace
