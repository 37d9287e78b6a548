/*
 * Fills two static in-memory files with a one-word dictionary on the first call and points the
 * spell checker at their paths once. Every call then resets the checker; the paths stay valid
 * because the files live for the whole process.
 */
#include "smalldictionary.h"

#include <string_view>

#include "memoryfile.h"
#include "spellchecker.h"

namespace fuzzsupport {

void ResetToSmallDictionary()
{
    static MemoryFile affix("tessarin-fuzz-affix");
    static MemoryFile words("tessarin-fuzz-words");
    static const bool written = [] {
        affix.write(std::string_view("SET UTF-8\n"));
        words.write(std::string_view("1\ntessarin\n"));
        SpellChecker::instance()->setAffixFile(affix.path());
        SpellChecker::instance()->setDictionaryFile(words.path());
        return true;
    }();
    (void)written;
    SpellChecker::instance()->reset();
}

}  // namespace fuzzsupport
