// Find All and Replace All over a document with many matches, beside the
// floor any search pays: a bare QTextDocument::find loop over the same text
// with the same options, in a document no view lays out, which visits every
// match and nothing else.
//
// Each iteration runs the floor and ours in alternating order; ours runs on
// a visible editor (offscreen), so marks and edits reach a view as they do
// for a user: Find All then also places every mark in the laid-out text, and
// Replace All has the view lay out again every paragraph it changed. The
// reported time is ours; the counters give our mean, the floor's mean and the
// ratio. The growth with the number of matches shows in ours_us at 50,000
// against 25,000.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>

#include "finddialog.h"
#include "replacedialog.h"

namespace {

const QString Needle = QStringLiteral("needle");
constexpr int MatchesPerLine = 10;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static const bool made = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Never destroyed: at exit it would go after statics of the toolkit
        // that it still needs.
        new QApplication(argc, argv);
        return true;
    }();
    (void)made;
}

// Lines of prose with ten matches each, and words that only begin like one.
QString Text(int matches)
{
    QString line;
    for (int i = 0; i < MatchesPerLine; ++i)
        line += QStringLiteral("some needle and needles ");
    line.chop(1);
    line += QLatin1Char('\n');
    // Each line holds twenty "needle" substrings, ten of them whole words.
    return line.repeated(matches / MatchesPerLine);
}

int FindLoop(QTextDocument& document)
{
    int found = 0;
    for (QTextCursor match = document.find(Needle, QTextCursor(&document), QTextDocument::FindWholeWords);
         !match.isNull(); match = document.find(Needle, match, QTextDocument::FindWholeWords))
        ++found;
    return found;
}

template <typename Dialog>
void Prepare(Dialog& dialog)
{
    dialog.template findChild<QLineEdit*>(QStringLiteral("findWhat"))->setText(Needle);
    dialog.template findChild<QAbstractButton*>(QStringLiteral("wholeWords"))->click();
}

using Clock = std::chrono::steady_clock;

struct Totals {
    Clock::duration ours{};
    Clock::duration floor{};

    void report(benchmark::State& state) const
    {
        const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        const double oursMicroseconds = std::chrono::duration<double, std::micro>(ours).count() / iterations;
        const double floorMicroseconds = std::chrono::duration<double, std::micro>(floor).count() / iterations;
        state.counters["ours_us"] = oursMicroseconds;
        state.counters["floor_us"] = floorMicroseconds;
        state.counters["ratio"] = floorMicroseconds > 0 ? oursMicroseconds / floorMicroseconds : 0;
    }
};

template <typename Ours, typename Floor>
Clock::duration Alternate(Totals& totals, bool oursFirst, Ours ours, Floor floor)
{
    Clock::duration oursTime{};
    for (int turn = 0; turn < 2; ++turn) {
        const auto started = Clock::now();
        if ((turn == 0) == oursFirst) {
            ours();
            oursTime = Clock::now() - started;
        } else {
            floor();
            totals.floor += Clock::now() - started;
        }
    }
    totals.ours += oursTime;
    return oursTime;
}

void BM_FindAll(benchmark::State& state)
{
    EnsureApplication();
    const int matches = static_cast<int>(state.range(0));
    QTextEdit editor;
    editor.resize(800, 600);
    editor.show();
    editor.setPlainText(Text(matches));
    QTextDocument bare;
    bare.setPlainText(editor.toPlainText());
    FindDialog dialog(editor, nullptr);
    Prepare(dialog);
    // Both sides search a document the view has laid out, as a user's is:
    // the first search of a fresh view pays for laying it out.
    dialog.findAll();

    Totals totals;
    bool oursFirst = true;
    for (auto _ : state) {
        editor.setExtraSelections({});
        int floorFound = 0;
        const auto ours = Alternate(
            totals, oursFirst, [&] { dialog.findAll(); }, [&] { floorFound = FindLoop(bare); });
        if (editor.extraSelections().size() != matches || floorFound != matches) {
            state.SkipWithError("not every match was found");
            break;
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        QApplication::processEvents();
    }
    totals.report(state);
}

void BM_ReplaceAll(benchmark::State& state)
{
    EnsureApplication();
    const int matches = static_cast<int>(state.range(0));
    const QString text = Text(matches);
    QTextEdit editor;
    editor.resize(800, 600);
    editor.show();
    QTextDocument bare;
    bare.setPlainText(text);
    ReplaceDialog dialog(editor, nullptr);
    Prepare(dialog);
    dialog.findChild<QLineEdit*>(QStringLiteral("replaceWith"))->setText(QStringLiteral("pin"));

    Totals totals;
    bool oursFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        editor.setPlainText(text);
        // Laid out, as a document the user has looked at is.
        editor.document()->size();
        QApplication::processEvents();
        state.ResumeTiming();
        int floorFound = 0;
        const auto ours = Alternate(
            totals, oursFirst, [&] { dialog.replaceAll(); }, [&] { floorFound = FindLoop(bare); });
        if (floorFound != matches || editor.document()->find(Needle, 0, QTextDocument::FindWholeWords).hasSelection()) {
            state.SkipWithError("not every match was replaced");
            break;
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
    }
    totals.report(state);
}

} // namespace

BENCHMARK(BM_FindAll)->Arg(25000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->Arg(25000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);
