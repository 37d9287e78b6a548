#include "spellchecker.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include <hunspell/hunspell.hxx>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

const char NotWritten[] = "the dictionary files could not be written";

std::unique_ptr<Hunspell> Load(const std::string& affixFile, const std::string& dictionaryFile) {
    return std::make_unique<Hunspell>(affixFile.c_str(), dictionaryFile.c_str());
}

}  // namespace

struct SpellChecker::Loading {
    std::mutex mutex;
    std::condition_variable done;
    // Ends the idle time before the load: the checker is wanted now, or
    // nobody will ever want it.
    std::condition_variable wake;
    bool wanted = false;
    bool abandoned = false;
    bool finished = false;
    std::unique_ptr<Hunspell> result;
    std::string error;
};

SpellChecker::SpellChecker() = default;

// A load still running is not waited for: it holds its own copies of the two
// paths and its share of what it hands over, and a program that quits does
// not wait for a dictionary nobody will use. One that has not begun never
// begins.
SpellChecker::~SpellChecker() {
    if (!m_loading) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_loading->mutex);
        m_loading->abandoned = true;
    }
    m_loading->wake.notify_all();
}

SpellChecker* SpellChecker::instance() { return ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance(); }

void SpellChecker::setDictionaryFile(const std::string& path) { m_dictionaryFile = path; }

void SpellChecker::setAffixFile(const std::string& path) { m_affixFile = path; }

void SpellChecker::reset() {
    adoptLoaded();
    m_spellChecker.reset();
    m_spellChecker = Load(m_affixFile, m_dictionaryFile);
    m_dictionaryEntries.clear();
}

void SpellChecker::resetInBackground(std::function<bool()> prepare, std::chrono::milliseconds idle) {
    adoptLoaded();
    // Hunspell keeps process-wide tables that its objects set up and tear
    // down unguarded: no other checker is made or destroyed while one loads.
    m_spellChecker.reset();
    auto loading = std::make_shared<Loading>();
    try {
        std::thread([loading, prepare, idle, affixFile = m_affixFile, dictionaryFile = m_dictionaryFile] {
            {
                std::unique_lock<std::mutex> lock(loading->mutex);
                loading->wake.wait_for(lock, idle, [&loading] { return loading->wanted || loading->abandoned; });
                if (loading->abandoned) {
                    return;
                }
            }
            std::unique_ptr<Hunspell> result;
            std::string error;
            try {
                if (prepare && !prepare())
                    error = NotWritten;
                else
                    result = Load(affixFile, dictionaryFile);
            } catch (const std::exception& failure) {
                error = failure.what();
            } catch (...) {
                error = "unknown failure";
            }
            {
                const std::lock_guard<std::mutex> lock(loading->mutex);
                loading->result = std::move(result);
                loading->error = std::move(error);
                loading->finished = true;
            }
            loading->done.notify_all();
        }).detach();
        m_loading = std::move(loading);
    } catch (const std::system_error&) {
        // No thread to spare: load here and now.
        if (!prepare || prepare())
            m_spellChecker = Load(m_affixFile, m_dictionaryFile);
        else
            ACE_ERROR((LM_ERROR, ACE_TEXT("Cannot load the spelling dictionary: %C\n"), NotWritten));
    }
    m_dictionaryEntries.clear();
}

void SpellChecker::adoptLoaded() {
    if (!m_loading) {
        return;
    }
    const std::shared_ptr<Loading> loading = std::move(m_loading);
    std::unique_lock<std::mutex> lock(loading->mutex);
    loading->wanted = true;
    loading->wake.notify_all();
    loading->done.wait(lock, [&loading] { return loading->finished; });
    m_spellChecker = std::move(loading->result);
    if (!loading->error.empty()) {
        // Out of memory while loading: the program goes on without spelling.
        ACE_ERROR((LM_ERROR, ACE_TEXT("Cannot load the spelling dictionary: %C\n"), loading->error.c_str()));
    }
}

Hunspell* SpellChecker::getSpellChecker() {
    adoptLoaded();
    return m_spellChecker.get();
}

const QSet<DictionaryEntry>& SpellChecker::getDictionaryEntries() const { return m_dictionaryEntries; }

void SpellChecker::addDictionaryEntry(const DictionaryEntry& entry) {
    if (!m_dictionaryEntries.contains(entry)) {
        m_dictionaryEntries.insert(entry);
    }
}

void SpellChecker::clearDictionaryEntries() { m_dictionaryEntries.clear(); }
