#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <QSet>

#include "dictionaryentry.h"

class Hunspell;

// The process-wide spell checker (ACE_Singleton<SpellChecker, ACE_Null_Mutex>,
// GUI thread only): the built-in dictionary, plus the words the user added
// during the session, which log-off uploads.
class SpellChecker {
public:
    SpellChecker();
    virtual ~SpellChecker();

    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    static SpellChecker* instance();

    // Take effect at the next reset().
    void setDictionaryFile(const std::string& path);
    void setAffixFile(const std::string& path);

    // Loads a fresh checker from the two files: the words taught to the old
    // one and the session's entries are gone.
    void reset();
    // reset(), with the loading done on a thread of its own, so start-up
    // need not wait for it; the first getSpellChecker() or reset() waits only
    // if the load is still running. A checker destroyed meanwhile does not
    // wait: the load ends on its own and its result goes unused. `prepare`,
    // when given, runs first on that thread and makes the two files; when it
    // fails nothing is loaded and the failure is logged. The thread first
    // stays idle for `idle`, unless getSpellChecker() or reset() wants the
    // checker sooner; a checker destroyed while it idles loads nothing.
    void resetInBackground(std::function<bool()> prepare = {},
                           std::chrono::milliseconds idle = std::chrono::milliseconds::zero());

    // Null before the first reset().
    Hunspell* getSpellChecker();
    const QSet<DictionaryEntry>& getDictionaryEntries() const;
    // Keeps the first entry of a word: a later one with other fields does
    // not replace it.
    void addDictionaryEntry(const DictionaryEntry& entry);
    // Forgets the words added this session, once they are stored elsewhere;
    // the checker keeps what it was taught.
    void clearDictionaryEntries();

private:
    // Makes the result of a background load the live checker.
    void adoptLoaded();

    std::string m_dictionaryFile;
    std::string m_affixFile;
    // What the loading thread hands over; shared with it, so that either
    // may be the last to go.
    struct Loading;

    std::unique_ptr<Hunspell> m_spellChecker;
    std::shared_ptr<Loading> m_loading;
    QSet<DictionaryEntry> m_dictionaryEntries;
};
