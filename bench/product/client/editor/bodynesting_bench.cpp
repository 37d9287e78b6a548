// A received body nested thousands of levels deep, shown as the reader
// shows it: bounded, set, the view shown and painted. Three shapes of the
// same words: lists each in an item of the one before, blocks each in the
// one before, and the same lists side by side, none nested. The floor is the
// same number of bytes as plain words, shown and painted the same way in
// the same kind of view: a body of that size costs at least that. The two
// take turns at going first; the counters give the medians of the pairs and
// their ratio, and 2,000, 8,000 and 32,000 levels show the growth.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextEdit>

#include "pairedtiming.h"
#include "textreader.h"
#include "utils.h"

namespace {

enum class Shape { NestedLists = 0, NestedBlocks = 1, SideBySideLists = 2 };

QString Body(int n, Shape shape)
{
    QString body;
    body.reserve(n * 24);
    for (int i = 0; i < n; ++i) {
        const QString word = QStringLiteral("w%1 ").arg(i % 1000);
        switch (shape) {
        case Shape::NestedLists: body += QStringLiteral("<ul><li>") + word; break;
        case Shape::NestedBlocks: body += QStringLiteral("<div>") + word; break;
        case Shape::SideBySideLists: body += QStringLiteral("<ul><li>") + word + QStringLiteral("</li></ul>"); break;
        }
    }
    return body;
}

// As many bytes as the body, in words of a few letters.
QString Words(qsizetype size)
{
    QString words;
    words.reserve(size);
    for (int i = 0; words.size() < size; ++i)
        words += QStringLiteral("w%1 ").arg(i % 1000);
    words.truncate(size);
    return words;
}

bool Show(const QString& stored)
{
    const QString body = utils::BoundedRichText(stored);
    TextReader reader(nullptr);
    reader.setHtml(body);
    reader.resize(800, 600);
    reader.show();
    const bool painted = !reader.grab().isNull();
    return painted && reader.document()->characterCount() > 1;
}

void BM_BodyNesting(benchmark::State& state)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    const int n = benchsupport::Size(static_cast<int>(state.range(0)));
    const auto shape = static_cast<Shape>(state.range(1));
    const QString ours = Body(n, shape);
    const QString floor = Words(ours.size());
    benchsupport::RunPaired<std::milli>(
        state, "ms", "the body was not shown",
        [&] {
            const auto started = Clock::now();
            const bool shown = Show(ours);
            return Timed{Clock::now() - started, shown};
        },
        [&] {
            const auto started = Clock::now();
            const bool shown = Show(floor);
            return Timed{Clock::now() - started, shown};
        });
    state.counters["levels"] = n;
    state.counters["bytes"] = static_cast<double>(ours.size());
}

} // namespace

// Arguments: levels; 0 nested lists, 1 nested blocks, 2 lists side by side.
BENCHMARK(BM_BodyNesting)
    ->ArgsProduct({{2000, 8000, 32000}, {0, 1, 2}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
