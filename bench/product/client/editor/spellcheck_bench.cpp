// A long document in which the spell check finds nothing to stop on: the
// dialog walks it whole before it first shows.
//
// BM_WalkKnownWords walks 1 MB of known English words (about 200,000) with
// the dialog and, in the same iterations, with the floor: the plainest walk
// there is, the text cursor's own word moves (select to the end of the word,
// go to the next word) with one Hunspell::spell per word and nothing else.
// It reports both, their ratio, the dialog's time over the first half of the
// same text, and how the time grows from half the text to all of it (the
// fastest run of each, the least disturbed by other work on the machine).

#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <hunspell/hunspell.hxx>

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

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double DialogWalk(QTextEdit& editor)
{
    const auto start = std::chrono::steady_clock::now();
    SpellCheckerDialog dialog(editor, nullptr);
    const double seconds = Seconds(start);
    // Known words only: the walk must have run to the end without a stop.
    if (dialog.findChild<QLabel*>(QStringLiteral("word"))->text() != SpellCheckerDialog::tr("SpellCheckComplete"))
        std::abort();
    return seconds;
}

double FloorWalk(QTextDocument& document)
{
    Hunspell* hunspell = SpellChecker::instance()->getSpellChecker();
    const auto start = std::chrono::steady_clock::now();
    QTextCursor cursor(&document);
    int known = 0;
    while (!cursor.atEnd()) {
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        known += hunspell->spell(cursor.selectedText().toUtf8().toStdString()) ? 1 : 0;
        cursor.movePosition(QTextCursor::NextWord);
    }
    benchmark::DoNotOptimize(known);
    return Seconds(start);
}

void BM_WalkKnownWords(benchmark::State& state)
{
    EnsureApplication();
    EnsureSpellChecker();
    const QString text = KnownText(Megabyte);
    QTextEdit whole;
    whole.setPlainText(text);
    QTextEdit half;
    half.setPlainText(text.left(Megabyte / 2));

    double ours = 0;
    double floor = 0;
    double fastestWhole = std::numeric_limits<double>::max();
    double fastestHalf = std::numeric_limits<double>::max();
    bool halfFirst = false;
    for (auto _ : state) {
        // Half and whole take turns to go first, so that neither always
        // finds the caches warmed by the other.
        const double halfBefore = halfFirst ? DialogWalk(half) : 0;
        const double oursNow = DialogWalk(whole);
        floor += FloorWalk(*whole.document());
        const double halfNow = halfFirst ? halfBefore : DialogWalk(half);
        halfFirst = !halfFirst;
        ours += oursNow;
        fastestWhole = std::min(fastestWhole, oursNow);
        fastestHalf = std::min(fastestHalf, halfNow);
        state.SetIterationTime(oursNow);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000 * ours / iterations;
    state.counters["floor_ms"] = 1000 * floor / iterations;
    state.counters["ratio"] = ours / floor;
    // On a shared machine the fastest run of each is the least disturbed.
    state.counters["half_ms"] = 1000 * fastestHalf;
    state.counters["growth"] = fastestWhole / fastestHalf;
}
BENCHMARK(BM_WalkKnownWords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
