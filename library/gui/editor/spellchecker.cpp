#include "spellchecker.h"

#include <hunspell/hunspell.hxx>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

SpellChecker::SpellChecker() = default;

SpellChecker::~SpellChecker() = default;

SpellChecker* SpellChecker::instance() { return ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance(); }

void SpellChecker::setDictionaryFile(const std::string& path) { m_dictionaryFile = path; }

void SpellChecker::setAffixFile(const std::string& path) { m_affixFile = path; }

void SpellChecker::reset() {
    m_spellChecker.reset();
    m_spellChecker = std::make_unique<Hunspell>(m_affixFile.c_str(), m_dictionaryFile.c_str());
    m_dictionaryEntries.clear();
}

Hunspell* SpellChecker::getSpellChecker() { return m_spellChecker.get(); }

const QSet<DictionaryEntry>& SpellChecker::getDictionaryEntries() const { return m_dictionaryEntries; }

void SpellChecker::addDictionaryEntry(const DictionaryEntry& entry) {
    if (!m_dictionaryEntries.contains(entry)) {
        m_dictionaryEntries.insert(entry);
    }
}
