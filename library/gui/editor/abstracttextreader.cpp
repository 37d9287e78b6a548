#include "abstracttextreader.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QBuffer>
#include <QDrag>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocumentWriter>

#include "prompter.h"
#include "resourceguard.h"
#include "runchild.h"
#include "utils.h"

namespace {

// The writer's format for a chosen name: the rich formats it knows keep
// their own suffixes; every other name, with or without a suffix, gets the
// plain text, which the writer would otherwise silently refuse to write.
QByteArray TextFormatFor(const QString& pathName)
{
    const QString suffix = QFileInfo(pathName).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return QByteArrayLiteral("html");
    if (suffix == QLatin1String("odt") || suffix == QLatin1String("odf"))
        return QByteArrayLiteral("odf");
    if (suffix == QLatin1String("md") || suffix == QLatin1String("mkd")
        || suffix == QLatin1String("markdown"))
        return QByteArrayLiteral("markdown");
    return QByteArrayLiteral("plaintext");
}

// Where a save dialog first offers a file of that name: the user's documents
// folder, not wherever the program happened to be started.
QString InDocuments(const QString& fileName)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || QFileInfo(fileName).isAbsolute())
        return fileName;
    return QDir(documents).filePath(fileName);
}

// Why a file could not be written, in the system's words when it has any.
QString WhyUnwritable(const QString& pathName)
{
    QFile probe(pathName);
    if (!probe.open(QIODevice::Append))
        return probe.errorString();
    return AbstractTextReader::tr("PrinterEr");
}

} // namespace

AbstractTextReader::AbstractTextReader(QWidget* parent)
    : QTextEdit(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QTextEdit::copyAvailable, this, &AbstractTextReader::updateCopyAvailable);
}

AbstractTextReader::~AbstractTextReader()
{
    // Nobody is to hear of a cursor on a view that is going away.
    blockSignals(true);
}

void AbstractTextReader::exportToTextFile(const QString& pathName)
{
    const QString filter = QStringLiteral("Text Files (*.txt)");
    const QString name = utils::WithFilterSuffix(
        utils::Prompter::instance().getSaveFileName(this, tr("ExportToTextFile"), InDocuments(pathName), filter),
        filter);
    if (name.isEmpty() || !textMayLeave())
        return;
    // Written whole in memory, then beside the chosen file and put in its
    // place only when every byte is down: a failed export leaves a file that
    // was there as it was, and leaves no half a file behind.
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&text, TextFormatFor(name));
    QSaveFile file(name);
    const bool written = writer.write(document()) && file.open(QIODevice::WriteOnly)
                         && file.write(text.data()) == text.size() && file.commit();
    if (!written) {
        utils::Prompter::warning(this, tr("ExportToTextFile"), tr("WriteFileEr").arg(name, file.errorString()));
        return;
    }
    emit exportBytesToTextFile(SizeOut(toPlainText().size()));
    emit fileWritten(name);
}

void AbstractTextReader::exportToPdfFile(const QString& pathName)
{
    const QString filter = QStringLiteral("PDF Files (*.pdf)");
    const QString name = utils::WithFilterSuffix(
        utils::Prompter::instance().getSaveFileName(this, tr("ExportToPdfFile"), InDocuments(pathName), filter),
        filter);
    if (name.isEmpty() || !textMayLeave())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The file name first: it would choose the format by its suffix, and the
    // PDF is wanted under exactly this name whatever the suffix.
    printer.setOutputFileName(name);
    printer.setOutputFormat(QPrinter::PdfFormat);
    document()->print(&printer);
    if (!reportPrinterResult(printer, tr("ExportToPdfFile")))
        return;
    emit exportBytesToPdfFile(SizeOut(toPlainText().size()));
    emit fileWritten(name);
}

void AbstractTextReader::print(const QString&)
{
    QPrinter printer(QPrinter::HighResolution);
    auto* dialog = new QPrintDialog(&printer, this);
    if (textCursor().hasSelection())
        dialog->setOption(QAbstractPrintDialog::PrintSelection);
    dialog->setWindowTitle(tr("PrintDialog"));
    const std::optional<int> result = RunChild(dialog);
    if (result != QDialog::Accepted || !textMayLeave())
        return;
    QTextEdit::print(&printer);
    if (!reportPrinterResult(printer, tr("PrintDialog")))
        return;
    emit printBytes(printedSize(printer));
}

void AbstractTextReader::printPreview(const QString&)
{
    const QPointer<AbstractTextReader> self(this);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer);
    utils::MarkStartedBy(dialog, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        if (textMayLeave())
            QTextEdit::print(target);
    });
    const int result = utils::Prompter::instance().exec(dialog);
    if (self.isNull() || result != QDialog::Accepted || !textMayLeave())
        return;
    if (!reportPrinterResult(printer, tr("PrintDialog")))
        return;
    emit printBytes(printedSize(printer));
}

bool AbstractTextReader::textMayLeave() const
{
    return isEnabled();
}

void AbstractTextReader::copyToClipboard()
{
    if (!m_copyAvailable)
        return;
    const qsizetype size = textCursor().selectedText().size();
    copy();
    emit copyBytesToClipboard(SizeOut(size));
}

void AbstractTextReader::updateCopyAvailable(bool yes)
{
    m_copyAvailable = yes;
}

QVariant AbstractTextReader::loadResource(int type, const QUrl& name)
{
    return m_resources.load(*document(), type, name);
}

void AbstractTextReader::keyPressEvent(QKeyEvent* event)
{
    // The widget's own copy would put the text on the clipboard unreported.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        copyToClipboard();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void AbstractTextReader::mouseMoveEvent(QMouseEvent* event)
{
    const QPointer<AbstractTextReader> self(this);
    m_inMouseMove = true;
    m_dragData = nullptr;
    m_dragSize = 0;
    m_dragDroppedHere = false;
    // A drag runs to its end within this call.
    QTextEdit::mouseMoveEvent(event);
    if (self.isNull())
        return;
    m_inMouseMove = false;
    // Only a drag that really went: the toolkit may take the selection's
    // data on a move for other ends. The drag object outlives its run until
    // the event loop comes round.
    const QList<QDrag*> drags = findChildren<QDrag*>();
    const bool dragged = m_dragData != nullptr && std::any_of(drags.begin(), drags.end(), [this](const QDrag* drag) {
        return drag->mimeData() == m_dragData;
    });
    const bool draggedOut = dragged && !m_dragDroppedHere;
    const qsizetype size = m_dragSize;
    m_dragData = nullptr;
    m_dragSize = 0;
    if (draggedOut)
        emit copyBytesToClipboard(SizeOut(size));
}

QMimeData* AbstractTextReader::createMimeDataFromSelection() const
{
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    if (m_inMouseMove && data != nullptr && !data->formats().isEmpty()) {
        m_dragData = data;
        m_dragSize = textCursor().selectedText().size();
    }
    return data;
}

bool AbstractTextReader::isOwnDrag(const QMimeData* source) const
{
    return source != nullptr && source == m_dragData;
}

void AbstractTextReader::focusInEvent(QFocusEvent* event)
{
    emit focusIn(event);
    QTextEdit::focusInEvent(event);
}

unsigned int AbstractTextReader::SizeOut(qsizetype size)
{
    constexpr auto Most = std::numeric_limits<unsigned int>::max();
    return size < 0 ? 0u : static_cast<unsigned int>(std::min<qsizetype>(size, qsizetype{Most}));
}

unsigned int AbstractTextReader::printedSize(const QPrinter& printer) const
{
    if (printer.printRange() == QPrinter::Selection)
        return SizeOut(textCursor().selectedText().size());
    return SizeOut(toPlainText().size());
}

bool AbstractTextReader::reportPrinterResult(const QPrinter& printer, const QString& title)
{
    if (printer.printerState() != QPrinter::Error)
        return true;
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                               : printer.outputFileName();
    const QString reason = printer.outputFileName().isEmpty() ? tr("PrinterEr")
                                                              : WhyUnwritable(target);
    utils::Prompter::warning(this, title, tr("WriteFileEr").arg(target, reason));
    return false;
}
