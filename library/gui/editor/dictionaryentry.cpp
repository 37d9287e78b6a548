/*
 * Builds dictionary entries, turns each into the record sent to the server, and hashes an entry by
 * its word's bytes alone, so entries that compare equal hash alike.
 */
#include "dictionaryentry.h"

#include <QByteArrayView>

DictionaryEntry::DictionaryEntry(const std::string& word, const std::string& description,
                                 const std::string& definition, Access access)
    : m_word(word), m_description(description), m_definition(definition), m_access(access) {}

DictionaryEntry::~DictionaryEntry() = default;

DictionaryEntry::operator brel::data::Dictionary() const {
    brel::data::Dictionary record;
    // An entry without a word gives a record with no field set.
    if (!m_word.empty()) {
        record.set_dictionary_word(m_word);
        record.set_dictionary_description(m_description);
        record.set_dictionary_definition(m_definition);
        record.set_dictionary_access(m_access);
    }
    return record;
}

size_t qHash(const DictionaryEntry& entry, size_t seed) noexcept {
    const std::string word = entry.getWord();
    // The size is given explicitly, so a word holding zero bytes is hashed whole.
    return qHash(QByteArrayView(word.data(), static_cast<qsizetype>(word.size())), seed);
}
