#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <QHashFunctions>

#include "dictionary3.pb.h"

// A word the user added to the dictionary during the session. Entries are
// the same entry when their words are the same bytes; the other fields ride
// along to the server.
class DictionaryEntry {
public:
    enum Access : std::int32_t { DefaultAccess = 0 };

    DictionaryEntry(const std::string& word, const std::string& description, const std::string& definition,
                    Access access);
    virtual ~DictionaryEntry();

    DictionaryEntry(const DictionaryEntry&) = default;
    DictionaryEntry& operator=(const DictionaryEntry&) = default;

    std::string getWord() const { return m_word; }
    std::string getDescription() const { return m_description; }
    std::string getDefinition() const { return m_definition; }
    Access getAccess() const { return m_access; }

    void setWord(std::string word) { m_word = std::move(word); }
    void setDescription(std::string description) { m_description = std::move(description); }
    void setDefinition(std::string definition) { m_definition = std::move(definition); }
    void setAccess(Access access) { m_access = access; }

    bool operator==(const DictionaryEntry& other) const { return m_word == other.m_word; }
    bool operator!=(const DictionaryEntry& other) const { return m_word != other.m_word; }

    // The record that carries the word to the server; the caller adds the
    // user id. An entry without a word gives an empty record.
    operator brel::data::Dictionary() const;

private:
    std::string m_word;
    std::string m_description;
    std::string m_definition;
    Access m_access;
};

size_t qHash(const DictionaryEntry& entry, size_t seed = 0) noexcept;
