// A long document in which the spell check finds nothing to stop on: the
// dialog walks it whole before it first shows.
//
// BM_WalkKnownWords walks half a megabyte and a megabyte of known English
// words (about 100,000 and 200,000) with the dialog and, in the same
// iterations, with the floor: the editor's text taken once, split once into
// words, and one Hunspell::spell per word, each of which must be known. The
// two take turns at going first; the counters give the medians of the pairs
// and their ratio, and the two sizes show the growth.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QTemporaryFile>
#include <QTextEdit>

#include <hunspell/hunspell.hxx>

#include "pairedtiming.h"
#include "spellchecker.h"
#include "spellcheckerdialog.h"
#include "utils.h"

namespace {

constexpr qsizetype Megabyte = 1024 * 1024;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<QApplication> application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return std::make_unique<QApplication>(argc, argv);
    }();
}

void EnsureSpellChecker()
{
    static QTemporaryFile dictionary;
    static QTemporaryFile affix;
    static const bool loaded = [] {
        SpellChecker* checker = SpellChecker::instance();
        checker->setDictionaryFile(
            utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.dic"), dictionary).toStdString());
        checker->setAffixFile(
            utils::CopyResourceToTempororyFile(QStringLiteral(":resources/resource.aff"), affix).toStdString());
        checker->reset();
        return checker->getSpellChecker() != nullptr;
    }();
    if (!loaded)
        std::abort();
}

// Prose of known words, with the punctuation and paragraphs prose has.
QString KnownText(qsizetype size)
{
    static const char* const Words[] = {
        "the", "house", "stands", "near", "river", "where", "children", "played", "every", "summer",
        "and", "their", "parents", "walked", "along", "water", "talking", "about", "work", "weather",
        "isn't", "it", "strange", "how", "quickly", "years", "pass", "when", "nobody", "counts", "them",
        "garden", "behind", "kitchen", "window", "opened", "morning", "light", "letters", "arrived"};
    Hunspell* hunspell = SpellChecker::instance()->getSpellChecker();
    for (const char* word : Words) {
        if (!hunspell->spell(std::string(word)))
            std::abort();
    }
    const qsizetype count = sizeof Words / sizeof Words[0];
    QString text;
    text.reserve(size + 32);
    for (qsizetype i = 0; text.size() < size; ++i) {
        text += QLatin1String(Words[(i * 7 + i / count) % count]);
        text += i % 97 == 96 ? QStringLiteral(".\n") : i % 11 == 10 ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    text.truncate(size);
    return text;
}

benchsupport::Timed DialogWalk(QTextEdit& editor)
{
    const auto start = benchsupport::Clock::now();
    SpellCheckerDialog dialog(editor, nullptr);
    const auto elapsed = benchsupport::Clock::now() - start;
    // Known words only: the walk must have run to the end without a stop.
    return {elapsed,
            dialog.findChild<QLabel*>(QStringLiteral("word"))->text() == SpellCheckerDialog::tr("SpellCheckComplete")};
}

bool WordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' ||
           (static_cast<unsigned char>(c) & 0x80) != 0;
}

// The least a whole-text check does: the text once, split once, each word
// asked of Hunspell, every one known.
benchsupport::Timed FloorWalk(const QTextEdit& editor)
{
    Hunspell* hunspell = SpellChecker::instance()->getSpellChecker();
    const auto start = benchsupport::Clock::now();
    const std::string text = editor.toPlainText().toStdString();
    std::string word;
    bool allKnown = true;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && !WordByte(text[at]))
            ++at;
        const std::size_t begin = at;
        while (at < text.size() && WordByte(text[at]))
            ++at;
        if (at > begin) {
            word.assign(text, begin, at - begin);
            allKnown = hunspell->spell(word) && allKnown;
        }
    }
    return {benchsupport::Clock::now() - start, allKnown};
}

void BM_WalkKnownWords(benchmark::State& state)
{
    EnsureApplication();
    EnsureSpellChecker();
    QTextEdit editor;
    editor.setPlainText(KnownText(static_cast<qsizetype>(state.range(0))));
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a walk stopped on a word or found one unknown", [&editor] { return DialogWalk(editor); },
        [&editor] { return FloorWalk(editor); });
}
BENCHMARK(BM_WalkKnownWords)
    ->Arg(Megabyte / 2)
    ->Arg(Megabyte)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

}  // namespace
