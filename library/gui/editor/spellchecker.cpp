#include "spellchecker.h"

#include <exception>
#include <system_error>

#include <hunspell/hunspell.hxx>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

std::unique_ptr<Hunspell> Load(const std::string& affixFile, const std::string& dictionaryFile) {
    return std::make_unique<Hunspell>(affixFile.c_str(), dictionaryFile.c_str());
}

}  // namespace

SpellChecker::SpellChecker() = default;

SpellChecker::~SpellChecker() {
    // The loading thread reads the two paths and must be done before they go.
    if (m_loading.valid()) {
        m_loading.wait();
    }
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

void SpellChecker::resetInBackground() {
    adoptLoaded();
    // Hunspell keeps process-wide tables that its objects set up and tear
    // down unguarded: no other checker is made or destroyed while one loads.
    m_spellChecker.reset();
    try {
        m_loading = std::async(std::launch::async, Load, m_affixFile, m_dictionaryFile);
    } catch (const std::system_error&) {
        // No thread to spare: load here and now.
        m_spellChecker = Load(m_affixFile, m_dictionaryFile);
    }
    m_dictionaryEntries.clear();
}

void SpellChecker::adoptLoaded() {
    if (!m_loading.valid()) {
        return;
    }
    try {
        m_spellChecker = m_loading.get();
    } catch (const std::exception& error) {
        // Out of memory while loading: the program goes on without spelling.
        ACE_ERROR((LM_ERROR, ACE_TEXT("Cannot load the spelling dictionary: %C\n"), error.what()));
        m_spellChecker.reset();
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
