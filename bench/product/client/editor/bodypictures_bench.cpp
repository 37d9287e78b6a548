// A received body that names one picture thousands of times, shown as the
// reader and the editor show it: the text set, the view shown, resized once
// and painted at each size. The picture is a missing file or a large file
// that is no picture; either shows as the missing picture. The floor is the
// same body with each tag replaced by plain text of the same length, shown,
// resized and painted the same way in the same kind of view: a body without
// pictures costs at least that. The two take turns at going first; the
// counters give the medians of the pairs and their ratio, and 16,000 tags
// against 8,000 show the growth.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextEdit>

#include "pairedtiming.h"
#include "textdocument.h"
#include "textreader.h"
#include "utils.h"

namespace {

enum class Named { Missing = 0, NotAPicture = 1 };
enum class View { Reader = 0, Editor = 1 };

// The large file that is no picture: a program's size.
constexpr qsizetype NotAPictureSize = qsizetype{1200} * 1024;

// n tags naming `name`, each followed by a word; or, for the floor, each tag
// replaced by as many letters.
QString Body(int n, const QString& name, bool pictures)
{
    const QString tag = QStringLiteral("<img src=\"%1\">").arg(name);
    const QString stand = pictures ? tag : QString(tag.size(), QLatin1Char('x'));
    QString body;
    body.reserve(n * (tag.size() + 8));
    for (int i = 0; i < n; ++i)
        body += stand + QStringLiteral(" w%1 ").arg(i % 1000);
    return body;
}

// Shows the body as the view kind does, resizes once, paints each time. Every
// window bounds a stored body before its text takes it in, and so does this.
bool Show(View kind, const QString& stored)
{
    const QString body = utils::BoundedRichText(stored);
    bool painted = true;
    if (kind == View::Reader) {
        TextReader reader(nullptr);
        reader.setHtml(body);
        reader.resize(800, 600);
        reader.show();
        painted = !reader.grab().isNull();
        reader.resize(600, 800);
        painted = painted && !reader.grab().isNull();
        return painted && reader.document()->characterCount() > 1;
    }
    QTextEdit editor;
    auto* text = new TextDocument(&editor);
    text->setHtml(body);
    editor.setDocument(text);
    editor.resize(800, 600);
    editor.show();
    painted = !editor.grab().isNull();
    editor.resize(600, 800);
    painted = painted && !editor.grab().isNull();
    return painted && text->characterCount() > 1;
}

void BM_BodyPictures(benchmark::State& state)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    const int n = benchsupport::Size(static_cast<int>(state.range(0)));
    const auto named = static_cast<Named>(state.range(1));
    const auto kind = static_cast<View>(state.range(2));
    QTemporaryDir folder;
    if (!folder.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    QString name = folder.filePath(QStringLiteral("missing.png"));
    if (named == Named::NotAPicture) {
        name = folder.filePath(QStringLiteral("program"));
        QFile program(name);
        if (!program.open(QIODevice::WriteOnly) || program.write(QByteArray(NotAPictureSize, '\x7f')) != NotAPictureSize) {
            state.SkipWithError("the file that is no picture could not be written");
            return;
        }
    }
    const QString ours = Body(n, name, true);
    const QString floor = Body(n, name, false);
    benchsupport::RunPaired<std::milli>(
        state, "ms", "the body was not shown",
        [&] {
            const auto started = Clock::now();
            const bool shown = Show(kind, ours);
            return Timed{Clock::now() - started, shown};
        },
        [&] {
            const auto started = Clock::now();
            const bool shown = Show(kind, floor);
            return Timed{Clock::now() - started, shown};
        });
    state.counters["tags"] = n;
}

} // namespace

// Arguments: tags; 0 a missing file, 1 a file that is no picture; 0 the
// reader, 1 the editor's text.
BENCHMARK(BM_BodyPictures)
    ->ArgsProduct({{8000, 16000}, {0, 1}, {0, 1}})
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
