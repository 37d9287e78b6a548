// The reader base as a host window drives it: exports, printing, preview and
// copy, each answered through the scripted prompter, and what the reader
// reports of each.

#include <gtest/gtest.h>

#include <csignal>
#include <tuple>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "prompter.h"
#include "resourceguard.h"
#include "utils.h"
#include "textdocument.h"
#include "textgestures.h"
#include "textreader.h"

namespace {

using Kind = utils::ScriptedPrompter::Kind;

// Two paragraphs with letters outside ASCII and one outside the basic plane,
// which counts two UTF-16 code units.
const QString Text = QStringLiteral("Grüße aus Köln \U0001F600\nsecond paragraph with zebra");

// A missing or unreadable file reads as an empty array, so the comparisons fail instead of the
// helper throwing.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of a PDF as poppler reads it back, with its layout flattened.
QString PdfText(const QString& path)
{
    // The "-" argument makes pdftotext write to standard output. On a timeout of 30 s or a nonzero
    // exit, a marker is returned that contains none of the expected words, so the checks fail and
    // print it. simplified collapses line breaks and runs of spaces, so a phrase matches however
    // the page wrapped it.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

const utils::ScriptedPrompter::Call* LastCall(const utils::ScriptedPrompter& prompter, Kind kind)
{
    // Searched from the end, so the latest call of that kind is returned; null when there is none.
    for (auto call = prompter.calls.rbegin(); call != prompter.calls.rend(); ++call) {
        if (call->kind == kind)
            return &*call;
    }
    return nullptr;
}

class TextReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path() the tests build lies in this folder, so nothing goes on if it could not be
        // made.
        ASSERT_TRUE(m_directory.isValid());
        m_reader.setPlainText(Text);
    }

    QString path(const QString& name) const { return m_directory.filePath(name); }

    // Selects the first occurrence of the word in the reader, as a user's drag would.
    void select(const QString& word)
    {
        // For plain text, indices in toPlainText match document positions: each paragraph break
        // counts one, like the "\n", and the emoji counts two.
        const int start = m_reader.toPlainText().indexOf(word);
        ASSERT_GE(start, 0);
        QTextCursor cursor(m_reader.document());
        cursor.setPosition(start);
        cursor.setPosition(start + static_cast<int>(word.size()), QTextCursor::KeepAnchor);
        m_reader.setTextCursor(cursor);
    }

    bool warned(const QString& name) const
    {
        // Only the latest message counts, and it must be a warning naming the file, so an earlier
        // warning cannot satisfy a later check.
        const auto* call = LastCall(m_prompter, Kind::Message);
        return call != nullptr && call->icon == QMessageBox::Warning && call->text.contains(name);
    }

    QTemporaryDir m_directory;
    utils::ScriptedPrompter m_prompter;
    TextReader m_reader{nullptr};
};

// How a name chosen in the save dialog is written: the rich formats keep
// their suffixes, every other name gets the plain text.
struct TextExportCase {
    const char* name;
    bool plain;
    const char* opening = "";  // how a rich format begins
    const char* written = nullptr;  // the file's name when not the chosen one
};

class TextExportTest : public TextReaderTest, public ::testing::WithParamInterface<TextExportCase> {};

// The reader's proposed name "proposed" is only a suggestion; the scripted answer decides where
// the file goes.
TEST_P(TextExportTest, WritesUnderTheChosenNameAndReportsThePlainTextSize)
{
    QSignalSpy exported(&m_reader, &AbstractTextReader::exportBytesToTextFile);
    QSignalSpy toFile(&m_reader, &AbstractTextReader::fileWritten);
    const QString chosen = path(QLatin1String(GetParam().name));
    // The written name differs only for "out", which is written as "out.txt".
    const QString name = GetParam().written != nullptr ? path(QLatin1String(GetParam().written)) : chosen;
    m_prompter.fileNames.push_back(chosen);

    m_reader.exportToTextFile(QStringLiteral("proposed"));

    // For that case the bare chosen name must not be created as well.
    if (name != chosen) {
        EXPECT_FALSE(QFile::exists(chosen));
    }
    ASSERT_EQ(toFile.count(), 1);
    EXPECT_EQ(toFile.at(0).at(0).toString(), name);
    const QByteArray written = ReadFile(name);
    // ".txt", ".TXT", ".text", ".doc" and a bare name all get the UTF-8 of Text. HTML, Markdown
    // and ODT are checked only by how they begin.
    if (GetParam().plain) {
        EXPECT_EQ(written, Text.toUtf8());
    } else {
        EXPECT_TRUE(written.startsWith(GetParam().opening)) << written.left(40).toStdString();
    }
    ASSERT_EQ(exported.count(), 1);
    // The count is in UTF-16 code units, not bytes. Text is 18 units up to and including the
    // newline (the emoji counts 2), plus 27 for the second paragraph: 45. Its UTF-8 would be 50
    // bytes (ü, ß and ö take 2 each, the emoji 4).
    EXPECT_EQ(exported.at(0).at(0).toUInt(), static_cast<unsigned int>(Text.size()));
    const auto* dialog = LastCall(m_prompter, Kind::SaveFile);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, QStringLiteral("Export to Text File"));
    EXPECT_EQ(dialog->text, QStringLiteral("Text Files (*.txt)"));
    // A successful export shows no message of any kind.
    EXPECT_EQ(LastCall(m_prompter, Kind::Message), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Names, TextExportTest,
                         ::testing::Values(TextExportCase{"out.txt", true}, TextExportCase{"out", true, "", "out.txt"},
                                           TextExportCase{"out.text", true}, TextExportCase{"out.doc", true},
                                           TextExportCase{"out.TXT", true}, TextExportCase{"out.html", false, "<!DOCTYPE HTML"},
                                           TextExportCase{"out.md", false, "Grüße aus Köln \U0001F600\n\nsecond"},
                                           TextExportCase{"out.odt", false, "PK\x03\x04"}));

// Names no file can be written under (a folder that does not exist, and a
// folder itself), for the text and the PDF export.
class UnwritableExportTest : public TextReaderTest,
                             public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(UnwritableExportTest, WarnsWithTheNameAndReportsNothing)
{
    // pdf picks the export and the spied signal. Combine yields four cases: both names for both
    // exports.
    const auto [base, pdf] = GetParam();
    QSignalSpy exported(&m_reader, pdf ? &AbstractTextReader::exportBytesToPdfFile
                                       : &AbstractTextReader::exportBytesToTextFile);
    const QString name = path(QLatin1String(base));
    // Making "folder.txt" a directory makes the second name unwritable; "missing/out.txt" fails
    // because its folder is never made.
    ASSERT_TRUE(QDir(m_directory.path()).mkpath(QStringLiteral("folder.txt")));
    m_prompter.fileNames.push_back(name);

    if (pdf)
        m_reader.exportToPdfFile(QString());
    else
        m_reader.exportToTextFile(QString());

    EXPECT_TRUE(warned(name));
    EXPECT_EQ(exported.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, UnwritableExportTest,
                         ::testing::Combine(::testing::Values("missing/out.txt", "folder.txt"),
                                            ::testing::Bool()));

TEST_F(TextReaderTest, ExportOverAnExistingFileReplacesItsContent)
{
    // The old file is 4096 bytes, far longer than Text's 50 bytes of UTF-8. Equality shows the
    // file was truncated, not overwritten at its start with the old tail left behind.
    const QString name = path(QStringLiteral("old.txt"));
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    m_prompter.fileNames.push_back(name);

    m_reader.exportToTextFile(QString());

    EXPECT_EQ(ReadFile(name), Text.toUtf8());
}

// Caps the size of any file this process writes, as a full disk would stop
// a write halfway; the signal such a write raises is ignored so the write
// fails instead.
class FileSizeCap {
public:
    // The old limit and handler are saved for the destructor. Only the soft limit (rlim_cur) is
    // lowered, so the hard limit still allows raising it back.
    explicit FileSizeCap(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // The default action of SIGXFSZ ends the process; ignored, an oversized write fails with
        // an error the reader can see.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_old;
        capped.rlim_cur = bytes;
        // m_set records whether the cap took effect, so a cap that silently failed cannot make the
        // test pass.
        m_set = ::setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    // Restores the limit and then the handler, undoing the constructor's steps.
    ~FileSizeCap()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Not copyable, so exactly one object restores the saved limit and handler.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_set = false;
};

TEST_F(TextReaderTest, ExportThatCannotBeWrittenWholeKeepsTheFileThatWasThere)
{
    QSignalSpy exported(&m_reader, &AbstractTextReader::exportBytesToTextFile);
    const QString name = path(QStringLiteral("kept.txt"));
    const QByteArray old("the user's earlier export");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // 65536 'z' characters are 65536 bytes of UTF-8, sixteen times the 4096-byte cap, so the write
    // must stop partway.
    m_reader.setPlainText(QString(64 * 1024, QLatin1Char('z')));
    m_prompter.fileNames.push_back(name);

    {
        // The cap is scoped to the export alone and lifted before the file is read back.
        const FileSizeCap cap(4096);
        ASSERT_TRUE(cap.set());
        m_reader.exportToTextFile(QString());
    }

    // The earlier content is intact and the folder holds only kept.txt, so no partial or temporary
    // file is left beside it.
    EXPECT_EQ(ReadFile(name), old);
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
    EXPECT_TRUE(warned(name));
    EXPECT_EQ(exported.count(), 0);
}

TEST_F(TextReaderTest, CancelledExportsWriteAndReportNothing)
{
    QSignalSpy text(&m_reader, &AbstractTextReader::exportBytesToTextFile);
    QSignalSpy pdf(&m_reader, &AbstractTextReader::exportBytesToPdfFile);

    // No file names are scripted, so both save dialogs answer as cancelled; the paths passed are
    // only proposed names.
    m_reader.exportToTextFile(path(QStringLiteral("a.txt")));
    m_reader.exportToPdfFile(path(QStringLiteral("a.pdf")));

    // Two calls: each export asked once and stopped on the cancel.
    EXPECT_EQ(m_prompter.calls.size(), 2u);
    EXPECT_EQ(text.count() + pdf.count(), 0);
    EXPECT_TRUE(QDir(m_directory.path()).isEmpty());
}

TEST_F(TextReaderTest, PdfExportAddsTheSuffixToANameWithoutOne)
{
    QSignalSpy exported(&m_reader, &AbstractTextReader::exportBytesToPdfFile);
    QSignalSpy toFile(&m_reader, &AbstractTextReader::fileWritten);
    const QString chosen = path(QStringLiteral("report"));
    const QString name = chosen + QStringLiteral(".pdf");
    m_prompter.fileNames.push_back(chosen);

    // The chosen full path has no suffix, so ".pdf" is appended and only "report.pdf" may exist.
    m_reader.exportToPdfFile(QStringLiteral("report"));

    EXPECT_TRUE(ReadFile(name).startsWith("%PDF"));
    EXPECT_FALSE(QFile::exists(chosen));
    ASSERT_EQ(toFile.count(), 1);
    EXPECT_EQ(toFile.at(0).at(0).toString(), name);
    const QString read = PdfText(name);
    // Reading the PDF back checks that the letters outside ASCII survived.
    EXPECT_TRUE(read.startsWith(QStringLiteral("Grüße aus Köln"))) << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("second paragraph with zebra"))) << read.toStdString();
    ASSERT_EQ(exported.count(), 1);
    // The same 45 UTF-16 units as the text export, counted from the text and not from the PDF's
    // size.
    EXPECT_EQ(exported.at(0).at(0).toUInt(), static_cast<unsigned int>(Text.size()));
    const auto* dialog = LastCall(m_prompter, Kind::SaveFile);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, QStringLiteral("Export to PDF File"));
    EXPECT_EQ(dialog->text, QStringLiteral("PDF Files (*.pdf)"));
}

// No answers are scripted: both dialogs are cancelled, but each records the location it starts in.
TEST_F(TextReaderTest, ExportDialogsStartInTheDocumentsFolderUnderTheProposedName)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    m_reader.exportToTextFile(QStringLiteral("Welcome"));
    m_reader.exportToPdfFile(QStringLiteral("Welcome"));

    // Each dialog starts at the documents folder joined with the proposed name, once for the text
    // and once for the PDF export.
    EXPECT_EQ(m_prompter.saveDirectories, (std::vector<QString>(2, QDir(documents).filePath(QStringLiteral("Welcome")))));
}

// The suffix the filter names is added only where the chosen name has none.
struct SuffixCase {
    const char* chosen;
    const char* filter;
    const char* written;
};

class FilterSuffixTest : public ::testing::TestWithParam<SuffixCase> {};

// The first pattern in the parentheses gives the suffix: "*.png *.jpg" adds ".png" and "*" adds
// nothing. An existing suffix is kept even when it differs (".md"). A dot in a folder name ("u.v")
// is not a suffix, and an empty name stays empty.
TEST_P(FilterSuffixTest, IsAddedOnlyWhenTheNameHasNone)
{
    EXPECT_EQ(utils::WithFilterSuffix(QString::fromUtf8(GetParam().chosen), QString::fromUtf8(GetParam().filter)),
              QString::fromUtf8(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(
    Names, FilterSuffixTest,
    ::testing::Values(SuffixCase{"/home/u/Welcome", "Text Files (*.txt)", "/home/u/Welcome.txt"},
                      SuffixCase{"/home/u/Welcome.txt", "Text Files (*.txt)", "/home/u/Welcome.txt"},
                      SuffixCase{"/home/u/Welcome.md", "Text Files (*.txt)", "/home/u/Welcome.md"},
                      SuffixCase{"/home/u.v/Welcome", "PDF Files (*.pdf)", "/home/u.v/Welcome.pdf"},
                      SuffixCase{"Welcome", "Pictures (*.png *.jpg)", "Welcome.png"},
                      SuffixCase{"Welcome", "All Files (*)", "Welcome"},
                      SuffixCase{"", "Text Files (*.txt)", ""}));

// What the print dialog offers and what reaches the printer, by whether a
// selection exists and which range the user chose.
struct PrintCase {
    // select makes a selection first, selectionOnly is the range the scripted user picks, and
    // wholeText is whether the whole of Text must reach the printer.
    bool select;
    bool selectionOnly;
    bool wholeText;
};

class PrintTest : public TextReaderTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintTest, PrintsTheChosenRangeAndReportsItsSize)
{
    QSignalSpy printed(&m_reader, &AbstractTextReader::printBytes);
    if (GetParam().select)
        select(QStringLiteral("second paragraph"));
    const QString pdf = path(QStringLiteral("printed.pdf"));
    // The answer prints to a PDF file, which is then read back with pdftotext to see what was
    // printed.
    m_prompter.printAnswers.push_back({pdf, GetParam().selectionOnly});

    m_reader.print(QStringLiteral("ignored"));

    const auto* dialog = LastCall(m_prompter, Kind::Print);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, QStringLiteral("Print Dialog"));
    // The dialog's text is "selection" exactly when a selection exists.
    EXPECT_EQ(dialog->text == QStringLiteral("selection"), GetParam().select);
    const QString read = PdfText(pdf);
    EXPECT_TRUE(read.contains(QStringLiteral("second paragraph"))) << read.toStdString();
    EXPECT_EQ(read.contains(QStringLiteral("Köln")), GetParam().wholeText) << read.toStdString();
    EXPECT_EQ(read.contains(QStringLiteral("zebra")), GetParam().wholeText) << read.toStdString();
    ASSERT_EQ(printed.count(), 1);
    // 45 units for the whole Text, 16 for "second paragraph".
    const auto size = GetParam().wholeText ? Text.size() : QStringLiteral("second paragraph").size();
    EXPECT_EQ(printed.at(0).at(0).toUInt(), static_cast<unsigned int>(size));
}

// A selection printed alone, a selection with the whole range chosen, and no selection at all;
// without a selection only the whole text is tried.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PrintTest,
    ::testing::Values(PrintCase{true, true, false}, PrintCase{true, false, true},
                      PrintCase{false, false, true}));

TEST_F(TextReaderTest, RejectedPrintDialogPrintsAndReportsNothing)
{
    QSignalSpy printed(&m_reader, &AbstractTextReader::printBytes);

    // No print answer is scripted, so the dialog is rejected.
    m_reader.print(QString());

    EXPECT_NE(LastCall(m_prompter, Kind::Print), nullptr);
    EXPECT_EQ(printed.count(), 0);
}

TEST_F(TextReaderTest, PrintToAnUnwritableFileWarnsAndReportsNothing)
{
    QSignalSpy printed(&m_reader, &AbstractTextReader::printBytes);
    // The folder "missing" is never made, so the printer cannot write the PDF.
    const QString pdf = path(QStringLiteral("missing/printed.pdf"));
    m_prompter.printAnswers.push_back({pdf, false});

    m_reader.print(QString());

    EXPECT_TRUE(warned(pdf));
    EXPECT_EQ(printed.count(), 0);
}

// A user who looks at the preview before answering: the preview renders its
// pages, which the reader paints.
class PreviewingPrompter : public utils::ScriptedPrompter {
public:
    // Renders the preview before answering, which makes the reader paint its pages, and records
    // how many. pages stays -1 when the dialog has no preview widget.
    int exec(QPrintPreviewDialog& dialog) override
    {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        if (preview != nullptr) {
            preview->updatePreview();
            pages = preview->pageCount();
        }
        return ScriptedPrompter::exec(dialog);
    }

    int pages = -1;
};

class PreviewTest : public ::testing::TestWithParam<bool> {};

TEST_P(PreviewTest, PaintsThePagesAndReportsOnlyWhenPrinted)
{
    // This test builds its own folder, prompter and reader instead of using the fixture, so the
    // previewing prompter is the one asked.
    QTemporaryDir directory;
    PreviewingPrompter prompter;
    TextReader reader(nullptr);
    reader.setPlainText(Text);
    QSignalSpy printed(&reader, &AbstractTextReader::printBytes);
    const QString pdf = directory.filePath(QStringLiteral("preview.pdf"));
    const bool accept = GetParam();
    if (accept)
        prompter.printAnswers.push_back({pdf, false});

    reader.printPreview(QStringLiteral("ignored"));

    EXPECT_GE(prompter.pages, 1);
    // Accepted, the preview prints once and reports the 45 units; rejected, it reports nothing
    // though the pages were painted.
    ASSERT_EQ(printed.count(), accept ? 1 : 0);
    if (accept) {
        EXPECT_EQ(printed.at(0).at(0).toUInt(), static_cast<unsigned int>(Text.size()));
        EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("zebra")));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PreviewTest, ::testing::Bool());

TEST_F(TextReaderTest, CopyBeforeAnySelectionLeavesTheClipboardAlone)
{
    QSignalSpy copied(&m_reader, &AbstractTextReader::copyBytesToClipboard);
    // The clipboard is set to a known text, so any write to it shows.
    QApplication::clipboard()->setText(QStringLiteral("untouched"));

    m_reader.copyToClipboard();

    EXPECT_FALSE(m_reader.getCopyAvailable());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    EXPECT_EQ(copied.count(), 0);
}

TEST_F(TextReaderTest, CopyPutsTheSelectionOnTheClipboardAndReportsItsSize)
{
    QSignalSpy copied(&m_reader, &AbstractTextReader::copyBytesToClipboard);
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    select(QStringLiteral("aus"));
    ASSERT_TRUE(m_reader.getCopyAvailable());

    m_reader.copyToClipboard();

    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("aus"));
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied.at(0).at(0).toUInt(), 3u);
}

TEST_F(TextReaderTest, CopyAfterTheSelectionWentDoesNothing)
{
    QSignalSpy copied(&m_reader, &AbstractTextReader::copyBytesToClipboard);
    select(QStringLiteral("aus"));
    // Moving to the end clears the selection before the clipboard is reset.
    m_reader.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("untouched"));

    m_reader.copyToClipboard();

    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    EXPECT_EQ(copied.count(), 0);
}

// The host window shows the reader read-only and, with the right to copy,
// selectable; a selection that leaves it by the Copy key or by a drag is
// reported once, as the host's Copy is.
struct ReaderWayCase {
    const char* name;
    // take performs the gesture on the reader; onClipboard is whether the selection must end on
    // the clipboard. A drag is reported but leaves the clipboard alone.
    void (*take)(TextReader& reader);
    bool onClipboard;
};

void PrintTo(const ReaderWayCase& way, std::ostream* os)
{
    *os << way.name;
}

class ReaderWays : public TextReaderTest, public ::testing::WithParamInterface<ReaderWayCase> {};

TEST_P(ReaderWays, ReportsTheSelectionLeavingOnceWithItsSize)
{
    // Read-only yet selectable by mouse and keyboard, shown at a size that leaves room for a drag,
    // and focused so the key sequence reaches the reader.
    m_reader.setReadOnly(true);
    m_reader.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_reader.resize(300, 200);
    m_reader.show();
    m_reader.setFocus();
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("aus")));
    // The spy starts after select, so making the selection is not counted as a copy.
    QSignalSpy copied(&m_reader, &AbstractTextReader::copyBytesToClipboard);

    GetParam().take(m_reader);

    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied.at(0).at(0).toUInt(), 3u);
    EXPECT_EQ(QApplication::clipboard()->text(), GetParam().onClipboard ? QStringLiteral("aus") : QStringLiteral("untouched"));
}

INSTANTIATE_TEST_SUITE_P(
    KeyAndDrag, ReaderWays,
    ::testing::Values(
        ReaderWayCase{"CopyKey", [](TextReader& reader) { QTest::keySequence(&reader, QKeySequence::Copy); }, true},
        ReaderWayCase{"Drag", [](TextReader& reader) { textgestures::DragSelection(&reader); }, false}),
    [](const ::testing::TestParamInfo<ReaderWayCase>& param) { return std::string(param.param.name); });

TEST_F(TextReaderTest, CopyKeyWithoutASelectionReportsNothing)
{
    m_reader.setReadOnly(true);
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    QSignalSpy copied(&m_reader, &AbstractTextReader::copyBytesToClipboard);
    QTest::keySequence(&m_reader, QKeySequence::Copy);
    EXPECT_EQ(copied.count(), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
}

TEST_F(TextReaderTest, RightClickShowsNoMenuButAsksTheHostForOne)
{
    QSignalSpy requested(&m_reader, &QWidget::customContextMenuRequested);
    m_reader.resize(300, 200);
    m_reader.show();
    bool menuShown = false;
    // A built-in menu would run modally; close it so the test fails, not hangs.
    QTimer::singleShot(0, [&menuShown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    // The click lies at (20, 20) in the viewport; the global position is the same point mapped to
    // the screen.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), m_reader.viewport()->mapToGlobal(QPoint(20, 20)));

    QApplication::sendEvent(m_reader.viewport(), &click);
    QApplication::processEvents();

    EXPECT_FALSE(menuShown);
    // No menu object may have been created as a child either, even one never shown.
    EXPECT_EQ(m_reader.findChildren<QMenu*>().size(), 0);
    ASSERT_EQ(requested.count(), 1);
    // The request carries the click in viewport coordinates.
    EXPECT_EQ(requested.at(0).at(0).toPoint(), QPoint(20, 20));
}

// Stored text that names what a reader may not read as its picture or style
// sheet: a device that never ends, a file of the kernel's that yields far more
// than its size (/proc/self/pagemap), a link to one, a pipe, a file beyond the
// cap, a picture name that climbs out of the picture folders. The text shows,
// and every such picture shows as the missing one. "%1" is the test's folder,
// in which the folder "pictures/deeper" is searched for pictures and a tall
// picture lies where the names above point.
struct HostileCase {
    const char* html;
    const char* picture;  // the name to look up, when the text names a picture
};

class HostileResourceTest : public TextReaderTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override
    {
        TextReaderTest::SetUp();
        // pictures/deeper is the only folder searched for "pictures:" names, so
        // "pictures:../../tall.png" climbs two levels into the test folder.
        ASSERT_TRUE(QDir(m_directory.path()).mkpath(QStringLiteral("pictures/deeper")));
        // The picture is 300 pixels tall, so a document that loaded it would be at least 300 high,
        // which the test checks against.
        QImage tall(40, 300, QImage::Format_RGB32);
        tall.fill(Qt::red);
        ASSERT_TRUE(tall.save(path(QStringLiteral("tall.png"))));
        // sparse.png starts as a real PNG and is then grown to one byte beyond
        // MaxStoredResourceSize, so only its size disqualifies it.
        ASSERT_TRUE(tall.save(path(QStringLiteral("sparse.png")), "PNG"));
        QFile sparse(path(QStringLiteral("sparse.png")));
        ASSERT_TRUE(sparse.resize(utils::MaxStoredResourceSize + 1));
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), path(QStringLiteral("pagemap.png"))));
        // Opening a named pipe for reading blocks until a writer appears, so a reader that opened
        // fifo.png would hang.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.png"))).constData(), 0600), 0);
        // The previous search paths are kept for TearDown, so other tests see the paths they had.
        m_searchPaths = QDir::searchPaths(QStringLiteral("pictures"));
        QDir::setSearchPaths(QStringLiteral("pictures"), {path(QStringLiteral("pictures/deeper"))});
    }

    void TearDown() override { QDir::setSearchPaths(QStringLiteral("pictures"), m_searchPaths); }

    QString named(const char* text) const
    {
        // Puts the test folder's path in place of every "%1".
        return QString::fromUtf8(text).replace(QStringLiteral("%1"), m_directory.path());
    }

    QStringList m_searchPaths;
};

TEST_P(HostileResourceTest, ShowsTheTextAndTheMissingPictureWithoutReadingTheFile)
{
    m_reader.setHtml(named(GetParam().html));
    m_reader.resize(300, 200);
    m_reader.show();
    const QPixmap shown = m_reader.grab();

    EXPECT_FALSE(shown.isNull());
    EXPECT_TRUE(m_reader.toPlainText().contains(QStringLiteral("after")));
    // Less than 300 high shows the tall picture was not laid out.
    EXPECT_LT(m_reader.document()->size().height(), 300.0);
    if (GetParam().picture != nullptr) {
        // The picture is looked up under the same URL the HTML named, to see what the document
        // holds for it.
        const QVariant picture = m_reader.document()->resource(QTextDocument::ImageResource,
                                                               QUrl::fromEncoded(named(GetParam().picture).toUtf8()));
        EXPECT_EQ(picture.value<QImage>(), utils::MissingPicture());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileResourceTest,
    ::testing::Values(HostileCase{"<p>before</p><img src=\"/dev/zero\"><p>after</p>", "/dev/zero"},
                      HostileCase{"<p>before</p><img src=\"file:///dev/zero\"><p>after</p>", "file:///dev/zero"},
                      HostileCase{"<p>before</p><img src=\"%1\"><p>after</p>", "%1"},
                      HostileCase{"<p>before</p><img src=\"/proc/self/pagemap\"><p>after</p>", "/proc/self/pagemap"},
                      HostileCase{"<p>before</p><img src=\"%1/pagemap.png\"><p>after</p>", "%1/pagemap.png"},
                      HostileCase{"<p>before</p><img src=\"%1/sparse.png\"><p>after</p>", "%1/sparse.png"},
                      HostileCase{"<p>before</p><img src=\"%1/fifo.png\"><p>after</p>", "%1/fifo.png"},
                      HostileCase{"<p>before</p><img src=\"pictures:../../tall.png\"><p>after</p>",
                                  "pictures:../../tall.png"},
                      HostileCase{"<p>before</p><img src=\"pictures:../../etc/passwd\"><p>after</p>",
                                  "pictures:../../etc/passwd"},
                      HostileCase{"<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"/dev/zero\"></head>"
                                  "<body>after</body></html>",
                                  nullptr},
                      HostileCase{"<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"/proc/self/pagemap\"></head>"
                                  "<body>after</body></html>",
                                  nullptr},
                      HostileCase{"<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1/pagemap.png\"></head>"
                                  "<body>after</body></html>",
                                  nullptr}));

// A received body may spell one file a thousand ways: the reader reads no
// more names for its text than the cap, and the rest show as the missing
// picture.
TEST_F(TextReaderTest, ReadsNoMoreNamesForItsTextThanTheCap)
{
    // The path names no file; each picture adds "?" and its number, so all names differ.
    const QString program = path(QStringLiteral("missing"));
    int reads = 0;
    // The installed reader counts each read and then reads as before. The previous reader is
    // restored after painting and before the checks, so a failed check does not leave the counting
    // reader in place.
    const utils::StoredResourceReader previous =
        utils::SetStoredResourceReader([&reads](const QUrl& name, qint64 limit) {
            ++reads;
            return utils::ReadStoredResource(name, limit);
        });
    // 100 names more than the cap, so those 100 must go unread.
    const int names = utils::MaxStoredResourcesPerText + 100;
    QString body;
    for (int i = 0; i < names; ++i)
        body += QStringLiteral("<img src=\"%1?%2\">").arg(program).arg(i);

    m_reader.setHtml(body);
    m_reader.resize(400, 300);
    m_reader.show();
    // grab lays out and paints the text, which looks up its pictures.
    const bool painted = !m_reader.grab().isNull();
    utils::SetStoredResourceReader(previous);

    EXPECT_TRUE(painted);
    // Exactly the cap: fewer reads would mean names within the cap were skipped too.
    EXPECT_EQ(reads, utils::MaxStoredResourcesPerText);
}

// Pictures in ordinary files still show, by search path or by path.
class PictureTest : public TextReaderTest, public ::testing::WithParamInterface<const char*> {};

// The counterpart of the hostile cases: a height of at least 300 shows the tall picture was laid
// out, by search path and by absolute path.
TEST_P(PictureTest, ShowsAPictureFromAnOrdinaryFile)
{
    QImage tall(40, 300, QImage::Format_RGB32);
    tall.fill(Qt::red);
    ASSERT_TRUE(tall.save(path(QStringLiteral("tall.png"))));
    QDir::setSearchPaths(QStringLiteral("pictures"), {m_directory.path()});

    m_reader.setHtml(QString::fromUtf8(GetParam()).replace(QStringLiteral("%1"), m_directory.path()));
    m_reader.resize(300, 200);
    m_reader.show();

    EXPECT_GE(m_reader.document()->size().height(), 300.0);
}

INSTANTIATE_TEST_SUITE_P(Names, PictureTest,
                         ::testing::Values("<img src=\"pictures:tall.png\">", "<img src=\"%1/tall.png\">"));

// A new document must start in DejaVu Sans at 10 points, upright and of normal weight.
TEST(TextDocumentTest, StartsInTheDocumentFont)
{
    TextDocument document(nullptr);

    EXPECT_EQ(document.defaultFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(document.defaultFont().pointSize(), 10);
    EXPECT_FALSE(document.defaultFont().italic());
    EXPECT_EQ(document.defaultFont().weight(), QFont::Normal);
}

} // namespace
