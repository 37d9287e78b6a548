// Walks the spell-check dialog over any text the user can put into an
// editor, answering every stop with Ignore, until the check is complete. The
// walk must end, within one stop per character of the document, each stop
// further on than the one before, and must not crash.
//
// Input: little-endian UTF-16 code units, any values, lone surrogates and
// U+FFFC included, typed at the editor's cursor. A few noncharacters shape
// the document instead of being typed:
//   U+FDD2 u   a table of 1 + u % 4 rows and 1 + u / 4 % 4 columns, the
//              cursor in its first cell (u is the next unit)
//   U+FDD3     the next table cell
//   U+FDD4     the end of the document, out of every table and frame
//   U+FDD5     an image
//   U+FDD6     a list
//   U+FDD7     a horizontal rule
//   U+FDD8     a new paragraph
//   U+FDD9     a frame, the cursor inside it
// At most 2048 units are read: a stop asks the checker for suggestions,
// which takes milliseconds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrameFormat>
#include <QTextImageFormat>
#include <QTextListFormat>
#include <QTextTableFormat>

#include "guiapplication.h"
#include "memoryfile.h"
#include "spellchecker.h"
#include "spellcheckerdialog.h"

namespace {

constexpr std::size_t MaxUnits = 2048;

void CopyResource(const char* resource, fuzzsupport::MemoryFile& file)
{
    QFile source(QString::fromLatin1(resource));
    if (!source.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = source.readAll();
    file.write(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

void EnsureSpellChecker()
{
    static fuzzsupport::MemoryFile dictionary("tessarin-fuzz-dic");
    static fuzzsupport::MemoryFile affix("tessarin-fuzz-aff");
    static const bool loaded = [] {
        CopyResource(":resources/resource.dic", dictionary);
        CopyResource(":resources/resource.aff", affix);
        SpellChecker* checker = SpellChecker::instance();
        checker->setDictionaryFile(dictionary.path());
        checker->setAffixFile(affix.path());
        checker->reset();
        if (checker->getSpellChecker() == nullptr)
            std::abort();
        return true;
    }();
    (void)loaded;
}

void Build(QTextEdit& editor, const std::uint8_t* data, std::size_t size)
{
    QTextCursor cursor(editor.document());
    QString run;
    const auto flush = [&] {
        cursor.insertText(run);
        run.clear();
    };
    const std::size_t units = std::min(size / 2, MaxUnits);
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        if (unit < 0xFDD2 || unit > 0xFDD9) {
            run.append(QChar(unit));
            continue;
        }
        flush();
        switch (unit) {
        case 0xFDD2: {
            const int shape = i + 1 < units ? data[2 * (i + 1)] : 0;
            i += 1;
            cursor.insertTable(1 + shape % 4, 1 + shape / 4 % 4, QTextTableFormat());
            break;
        }
        case 0xFDD3:
            cursor.movePosition(QTextCursor::NextCell);
            break;
        case 0xFDD4:
            cursor.movePosition(QTextCursor::End);
            break;
        case 0xFDD5: {
            QTextImageFormat image;
            image.setName(QStringLiteral("pictures:none.png"));
            image.setWidth(16);
            image.setHeight(16);
            cursor.insertImage(image);
            break;
        }
        case 0xFDD6:
            cursor.insertList(QTextListFormat::ListDisc);
            break;
        case 0xFDD7:
            cursor.insertHtml(QStringLiteral("<hr/>"));
            break;
        case 0xFDD8:
            cursor.insertBlock();
            break;
        default:
            cursor.insertFrame(QTextFrameFormat());
            break;
        }
    }
    flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureGuiApplication();
    EnsureSpellChecker();

    QTextEdit editor;
    Build(editor, data, size);
    const int characters = editor.document()->characterCount();

    SpellCheckerDialog dialog(editor, nullptr);
    const auto* word = dialog.findChild<QLabel*>(QStringLiteral("word"));
    auto* ignore = dialog.findChild<QPushButton*>(QStringLiteral("Ignore"));
    const QString complete = SpellCheckerDialog::tr("SpellCheckComplete");
    int stops = 0;
    int lastEnd = -1;
    while (word->text() != complete) {
        // Stopped on a word: it lies past the last one, and Ignore goes on.
        const QTextCursor stop = editor.textCursor();
        if (!ignore->isEnabled() || stop.selectionStart() < lastEnd || ++stops > characters + 1)
            std::abort();
        lastEnd = stop.selectionEnd();
        ignore->click();
    }
    return 0;
}
