// Find All and Replace All over a document with many matches, beside the
// floor a search that shows its result pays, on a second shown editor (an
// offscreen one) with the same text, laid out as a document the user has
// looked at is. Find All's floor finds every whole-word match with
// QTextDocument::find, makes each one a highlighted extra selection, sets
// them and paints the editor. Replace All's floor finds and replaces every
// match inside one edit block, then paints. Ours is the dialog's Find All or
// Replace All on its editor, painted the same way. The two take turns at
// going first; the counters give the medians of the pairs and their ratio,
// and 50,000 matches against 25,000 show the growth.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "finddialog.h"
#include "pairedtiming.h"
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

// A shown editor holding the text, laid out as one the user has looked at.
void Show(QTextEdit& editor, const QString& text)
{
    editor.resize(800, 600);
    editor.show();
    editor.setPlainText(text);
    editor.document()->size();
    QApplication::processEvents();
}

// The floor of Find All: every match found, highlighted and painted.
int HighlightAll(QTextEdit& editor)
{
    QTextDocument& document = *editor.document();
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat mark;
    mark.setBackground(Qt::yellow);
    for (QTextCursor match = document.find(Needle, QTextCursor(&document), QTextDocument::FindWholeWords);
         !match.isNull(); match = document.find(Needle, match, QTextDocument::FindWholeWords))
        marks.append({match, mark});
    editor.setExtraSelections(marks);
    return editor.grab().isNull() ? -1 : static_cast<int>(marks.size());
}

// The floor of Replace All: every match replaced in one edit block, painted.
int ReplaceEvery(QTextEdit& editor)
{
    QTextDocument& document = *editor.document();
    int replaced = 0;
    QTextCursor block(&document);
    block.beginEditBlock();
    for (QTextCursor match = document.find(Needle, QTextCursor(&document), QTextDocument::FindWholeWords);
         !match.isNull(); match = document.find(Needle, match, QTextDocument::FindWholeWords)) {
        match.insertText(QStringLiteral("pin"));
        ++replaced;
    }
    block.endEditBlock();
    return editor.grab().isNull() ? -1 : replaced;
}

bool NoneLeft(QTextEdit& editor)
{
    return !editor.document()->find(Needle, 0, QTextDocument::FindWholeWords).hasSelection();
}

template <typename Dialog>
void Prepare(Dialog& dialog)
{
    dialog.template findChild<QLineEdit*>(QStringLiteral("findWhat"))->setText(Needle);
    dialog.template findChild<QAbstractButton*>(QStringLiteral("wholeWords"))->click();
}

void BM_FindAll(benchmark::State& state)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    EnsureApplication();
    const int matches = static_cast<int>(state.range(0));
    const QString text = Text(matches);
    QTextEdit editor;
    Show(editor, text);
    QTextEdit bare;
    Show(bare, text);
    FindDialog dialog(editor, nullptr);
    Prepare(dialog);
    benchsupport::RunPaired<std::milli>(
        state, "ms", "not every match was highlighted",
        [&] {
            editor.setExtraSelections({});
            QApplication::processEvents();
            const auto started = Clock::now();
            dialog.findAll();
            const bool painted = !editor.grab().isNull();
            return Timed{Clock::now() - started, painted && editor.extraSelections().size() == matches};
        },
        [&] {
            bare.setExtraSelections({});
            QApplication::processEvents();
            const auto started = Clock::now();
            const int found = HighlightAll(bare);
            return Timed{Clock::now() - started, found == matches};
        });
}

void BM_ReplaceAll(benchmark::State& state)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    EnsureApplication();
    const int matches = static_cast<int>(state.range(0));
    const QString text = Text(matches);
    QTextEdit editor;
    QTextEdit bare;
    ReplaceDialog dialog(editor, nullptr);
    Prepare(dialog);
    dialog.findChild<QLineEdit*>(QStringLiteral("replaceWith"))->setText(QStringLiteral("pin"));
    benchsupport::RunPaired<std::milli>(
        state, "ms", "not every match was replaced",
        [&] {
            Show(editor, text);
            const auto started = Clock::now();
            dialog.replaceAll();
            const bool painted = !editor.grab().isNull();
            return Timed{Clock::now() - started, painted && NoneLeft(editor)};
        },
        [&] {
            Show(bare, text);
            const auto started = Clock::now();
            const int replaced = ReplaceEvery(bare);
            return Timed{Clock::now() - started, replaced == matches && NoneLeft(bare)};
        });
}

} // namespace

BENCHMARK(BM_FindAll)->Arg(25000)->Arg(50000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->Arg(25000)->Arg(50000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
