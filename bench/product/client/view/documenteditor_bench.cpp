// A stored document opened in the editor window and saved again, beside the
// floor any rich-text window pays. Opening counts from the reply's bytes to
// the first painted page: ours judges the reply, writes its audit line and
// builds the whole window with its menus, tool bars and docks; the floor
// parses the same bytes and shows the body in a bare QTextEdit with the
// editor's two scroll bars. Saving counts from Save to the server's reply
// handled: ours sends the update and takes the reply as the bus hands it
// over; the floor writes the HTML as UTF-8 into the same request, serializes
// it, reads the reply and marks the text saved. The two take turns at going
// first; the counters give the medians of the pairs and their ratio; bodies
// of a quarter, half and the whole limit show how the time grows with the
// size.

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
#include "privatesettings.h"
#include "replyjudgement.h"
#include "selectdocumentreply3.pb.h"
#include "selectlogevents.h"
#include "textdocument.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"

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

// A quarter, half and the whole of the limit, nine pairs each.
void BodySizes(benchmark::internal::Benchmark* run)
{
    run->Arg(256 * 1024)->Arg(512 * 1024)->Arg(1024 * 1024)->Iterations(benchsupport::Pairs(9))->UseManualTime()->Unit(
        benchmark::kMillisecond);
}

std::string Reply(const bd::Document& document)
{
    bd::SelectDocumentReply reply;
    *reply.add_document() = document;
    return reply.SerializeAsString();
}

void BM_OpenDocument(benchmark::State& state)
{
    const benchsupport::PrivateSettings settings("DocumentEditorBench");
    using benchsupport::Clock;
    using benchsupport::Timed;
    const bd::Document document = Document(Body(static_cast<std::size_t>(state.range(0))));
    const std::string reply = Reply(document);
    state.counters["body_bytes"] = static_cast<double>(document.document_body().size());
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a window painted nothing",
        [&] {
            const auto started = Clock::now();
            SelectDocumentLogEvent(common::SelectDocument, common::OpenDocumentAction, std::string(), 0, 0, reply,
                                   nullptr)();
            bd::SelectDocumentReply read;
            if (!common::JudgeReply<common::ReplyRule::ErrorCodes>(0, 0, reply, read).succeeded() ||
                read.document_size() != 1)
                return Timed{Clock::now() - started, false};
            auto window = std::make_unique<DocumentEditorView>(read.document(0));
            window->resize(WindowSize);
            window->show();
            const QPixmap page = window->grab();
            return Timed{Clock::now() - started, !page.isNull()};
        },
        [&] {
            const auto started = Clock::now();
            bd::SelectDocumentReply read;
            if (!read.ParseFromString(reply) || read.document_size() != 1)
                return Timed{Clock::now() - started, false};
            auto edit = std::make_unique<QTextEdit>();
            // Both scroll bars shown, as the editor always shows them.
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->document()->setDefaultFont(TextDocument(nullptr).defaultFont());
            const std::string& body = read.document(0).document_body();
            edit->setHtml(QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())));
            edit->resize(WindowSize);
            edit->show();
            const QPixmap page = edit->grab();
            return Timed{Clock::now() - started, !page.isNull()};
        });
}
BENCHMARK(BM_OpenDocument)->Apply(BodySizes);

void BM_SaveDocument(benchmark::State& state)
{
    const benchsupport::PrivateSettings settings("DocumentEditorBench");
    using benchsupport::Clock;
    using benchsupport::Timed;
    const bd::Document document = Document(Body(static_cast<std::size_t>(state.range(0))));
    state.counters["body_bytes"] = static_cast<double>(document.document_body().size());
    bd::UpdateDocumentReply done;
    done.set_return_code(1);
    const std::string reply = done.SerializeAsString();
    DocumentEditorView window(document);
    window.resize(WindowSize);
    window.show();
    QTextEdit edit;
    edit.document()->setDefaultFont(TextDocument(nullptr).defaultFont());
    edit.setHtml(QString::fromStdString(document.document_body()));
    edit.resize(WindowSize);
    edit.show();
    // The server's answer, handed back over the bus as the request leaves.
    QObject::connect(&window, &AbstractMainWindow::deliverRequest,
                     [&](common::Opcode major, common::Opcode minor, const std::string& request) {
                         window.receiveReply(major, minor, request, 0, 0, reply);
                     });
    auto* editor = window.findChild<QTextEdit*>();
    benchsupport::RunPaired<std::milli>(
        state, "ms", "a save was not taken as done",
        [&] {
            QTextCursor(editor->document()).insertText(QStringLiteral("x"));
            const auto started = Clock::now();
            window.saveDocument();
            return Timed{Clock::now() - started, !editor->document()->isModified()};
        },
        [&] {
            QTextCursor(edit.document()).insertText(QStringLiteral("x"));
            const auto started = Clock::now();
            bd::UpdateDocumentRequest request;
            request.mutable_document()->set_document_id(document.document_id());
            request.mutable_document()->set_document_body(edit.toHtml().toUtf8().toStdString());
            const std::string serialized = request.SerializeAsString();
            bd::UpdateDocumentReply read;
            if (!serialized.empty() && read.ParseFromString(reply) && read.return_code() != 0)
                edit.document()->setModified(false);
            return Timed{Clock::now() - started, !edit.document()->isModified()};
        });
}
BENCHMARK(BM_SaveDocument)->Apply(BodySizes);

}  // namespace
