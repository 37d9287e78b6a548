// A stored document opened in the editor window and saved again, beside the
// floor any rich-text window pays: a bare QTextEdit that loads the same
// HTML, paints its first page and gives the HTML back as UTF-8. Opening
// counts from the record to the first painted page (ours builds the whole
// window with its menus, tool bars and docks on the way); saving counts from
// the changed text to the serialized request on its way out. Bodies of half
// the limit and of the whole limit show how the time grows with the size.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <QPixmap>
#include <QTextCursor>
#include <QTextEdit>

#include "document3.pb.h"
#include "documenteditorview.h"
#include "opcode.h"
#include "pairedtiming.h"
#include "textdocument.h"

namespace {

namespace bd = brel::data;

const QSize WindowSize(800, 600);

// HTML in paragraphs, of about this many UTF-8 bytes as written.
std::string Paragraphs(std::size_t bytes)
{
    std::string body = "<html><body>";
    for (int i = 0; body.size() + 100 < bytes; ++i)
        body += "<p>Paragraph " + std::to_string(i) + " of the minutes, with a few words to wrap: tessarin.</p>";
    body += "</body></html>";
    return body;
}

// A body as the editor stores it, a little under this many bytes, so that
// one more character still saves: the editor writes every paragraph with
// its style, which makes its HTML several times the size of plain markup.
std::string Body(std::size_t bytes)
{
    const std::size_t sample = 64 * 1024;
    TextDocument probe(nullptr);
    probe.setHtml(QString::fromStdString(Paragraphs(sample)));
    const double growth = static_cast<double>(probe.toHtml().toUtf8().size()) / static_cast<double>(sample);
    probe.setHtml(QString::fromStdString(Paragraphs(static_cast<std::size_t>(0.98 * static_cast<double>(bytes) / growth))));
    return probe.toHtml().toUtf8().toStdString();
}

bd::Document Document(const std::string& body)
{
    bd::Document document;
    document.set_document_id(1001);
    document.set_document_user_id(1);
    document.set_document_name("Minutes");
    document.set_document_body(body);
    document.mutable_document_security_descriptor()->set_permissions(0xFFF);
    return document;
}

void BM_OpenDocument(benchmark::State& state)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    const bd::Document document = Document(Body(static_cast<std::size_t>(state.range(0))));
    state.counters["body_bytes"] = static_cast<double>(document.document_body().size());
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a window painted nothing",
        [&] {
            const auto started = Clock::now();
            auto window = std::make_unique<DocumentEditorView>(document);
            window->resize(WindowSize);
            window->show();
            const QPixmap page = window->grab();
            return Timed{Clock::now() - started, !page.isNull()};
        },
        [&] {
            const auto started = Clock::now();
            auto edit = std::make_unique<QTextEdit>();
            edit->document()->setDefaultFont(TextDocument(nullptr).defaultFont());
            const std::string& body = document.document_body();
            edit->setHtml(QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())));
            edit->resize(WindowSize);
            edit->show();
            const QPixmap page = edit->grab();
            return Timed{Clock::now() - started, !page.isNull()};
        });
}
BENCHMARK(BM_OpenDocument)->Arg(512 * 1024)->Arg(1024 * 1024)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveDocument(benchmark::State& state)
{
    using benchsupport::Clock;
    using benchsupport::Timed;
    const bd::Document document = Document(Body(static_cast<std::size_t>(state.range(0))));
    state.counters["body_bytes"] = static_cast<double>(document.document_body().size());
    DocumentEditorView window(document);
    QTextEdit edit;
    edit.document()->setDefaultFont(TextDocument(nullptr).defaultFont());
    edit.setHtml(QString::fromStdString(document.document_body()));
    std::size_t sent = 0;
    QObject::connect(&window, &AbstractMainWindow::deliverRequest,
                     [&sent](common::Opcode, common::Opcode, const std::string& request) { sent = request.size(); });
    auto* editor = window.findChild<QTextEdit*>();
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a save sent nothing",
        [&] {
            QTextCursor(editor->document()).insertText(QStringLiteral("x"));
            sent = 0;
            const auto started = Clock::now();
            window.saveDocument();
            return Timed{Clock::now() - started, sent > 0};
        },
        [&] {
            QTextCursor(edit.document()).insertText(QStringLiteral("x"));
            const auto started = Clock::now();
            const QByteArray html = edit.toHtml().toUtf8();
            return Timed{Clock::now() - started, !html.isEmpty()};
        });
}
BENCHMARK(BM_SaveDocument)->Arg(512 * 1024)->Arg(1024 * 1024)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
