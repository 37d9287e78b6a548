// Feeds arbitrary bytes to a reader as the stored HTML of a message, then
// marks every match of a piece of its own text and exports it as plain text
// into an in-memory file, as the user's commands do. Nothing may crash, the
// export must hold exactly the document's plain text in UTF-8, and the size
// the reader reports must be that text's length.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "guiapplication.h"
#include "prompter.h"
#include "textreader.h"
#include "utils.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The text searched for: a few characters of the document itself, where the
// input says, so that matches exist; the options from the same byte.
void FindAll(QDialog& dialog, const QString& plain, std::uint8_t choice)
{
    const qsizetype start = plain.isEmpty() ? 0 : choice % plain.size();
    const QString what = plain.isEmpty() ? QStringLiteral("e") : plain.mid(start, 1 + choice % 3);
    dialog.findChild<QLineEdit*>(QStringLiteral("findWhat"))->setText(what);
    if ((choice & 0x40) != 0)
        dialog.findChild<QAbstractButton*>(QStringLiteral("caseSensitive"))->click();
    if ((choice & 0x80) != 0)
        dialog.findChild<QAbstractButton*>(QStringLiteral("wholeWords"))->click();
    dialog.findChild<QAbstractButton*>(QStringLiteral("findAll"))->click();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureGuiApplication();
    // The export is put in place beside its name, so it needs a real folder
    // (an in-memory file's /proc path has none). Made once per process and
    // removed at its normal end; a finding or a timeout, which leave by
    // _Exit, leave this one small folder behind.
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tessarin-fuzz-export-XXXXXX"));
    Check(folder.isValid());
    const QString exported = folder.filePath(QStringLiteral("export.txt"));

    TextReader reader(nullptr);
    // Bounded as every window bounds stored markup before showing it.
    reader.setHtml(
        utils::BoundedRichText(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    const QString plain = reader.toPlainText();

    utils::ScriptedPrompter prompter;
    const std::uint8_t choice = size > 0 ? data[0] : 0;
    prompter.onDialog = [&](QDialog& dialog) {
        FindAll(dialog, plain, choice);
        return static_cast<int>(QDialog::Rejected);
    };
    reader.findText();
    Check(reader.extraSelections().isEmpty());

    std::vector<unsigned int> reported;
    QObject::connect(&reader, &AbstractTextReader::exportBytesToTextFile,
                     [&reported](unsigned int bytes) { reported.push_back(bytes); });
    prompter.fileNames.push_back(exported);
    reader.exportToTextFile(QString());
    Check(reported.size() == 1 && reported.front() == static_cast<unsigned int>(plain.size()));
    QFile file(exported);
    Check(file.open(QIODevice::ReadOnly));
    Check(file.readAll() == plain.toUtf8());
    return 0;
}
