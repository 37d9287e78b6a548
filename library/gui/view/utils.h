#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class QByteArray;
class QDialog;
class QIcon;
class QKeyEvent;
class QTemporaryFile;
class QVariant;
class QWidget;

namespace utils {

// The value as text when it holds a valid type that converts to a string,
// otherwise a null string.
QString GetStringFromVariant(const QVariant& value);

// The UTC span of a calendar day of the local time zone: its first and its
// last millisecond.
std::pair<QDateTime, QDateTime> DateToDurationUTC(const QDate& date);

// A tool tip takes text that looks like markup for rich text; a text someone
// typed is shown as typed, whatever it looks like.
QString AsPlainText(const QString& text);

// A record's text field as the widgets show it: the wire's bytes are UTF-8.
QString FromUtf8(const std::string& text);

// Rich text with tables nested no deeper than MaxTableNesting, elements of
// any kind nested no deeper than MaxElementNesting, lists and quotations no
// deeper than MaxIndentNesting, and no more than
// MaxPicturesPerText pictures. Below those depths the table, row-group, row
// and cell tags, and the tags of the elements, are left out, their contents
// kept; past that count the picture tags are left out, and nothing else.
// The toolkit lays nested tables out in time that grows exponentially with
// the depth, matches the styles of each element against every element
// around it, in time that grows with the square of the depth, and takes in
// the pictures of one paragraph in time that grows with the square of their
// number, so markup a server, another user or a copying program hands over
// must pass here before the toolkit reads it. Text within the bounds comes
// back as it was; simplified, when given, tells whether anything was left
// out. Malformed markup is taken as it comes; the work is linear in the
// length of the text.
inline constexpr int MaxTableNesting = 8;
// Browsers stop nesting at a few hundred levels, and text that people write
// or mail programs quote nests a few dozen deep at most.
inline constexpr int MaxElementNesting = 256;
// Each list and quotation indents its text further: sixteen deep, the text
// of the innermost has a fraction of the width left, and past that the
// toolkit breaks it into a line a word, or a letter, at great cost. No list
// of a real document nests that deep.
inline constexpr int MaxIndentNesting = 16;
// Taking in a picture costs the toolkit time in proportion to the length of
// its paragraph so far: 500 pictures in one paragraph take a tenth of a
// second to read, where 8,000 take half a minute. Five hundred is more than
// a long illustrated document shows, and no more than any single text is
// allowed to load (MaxStoredResourcesPerText), so every picture kept may
// also be shown.
inline constexpr int MaxPicturesPerText = 500;
QString BoundedRichText(const QString& html, bool* simplified = nullptr);

// A stored document body as the editor and every revision view load it: the
// bytes up to the first NUL, read as UTF-8 whatever charset the markup names.
// What follows a NUL is no part of the
// text a user wrote. Tables, elements and pictures are bounded as
// BoundedRichText bounds them.
QString DocumentBodyText(const std::string& body, bool* simplified = nullptr);

// "First Middle Last", or "First Last"; null without a first or a last name.
QString GetFullName(const std::string& first, const std::string& middle, const std::string& last);

// "Last, First Middle", or "Last, First"; null without a first or a last name.
QString GetAlphabeticalName(const std::string& first, const std::string& middle,
                            const std::string& last);

// A stored "yyyy-MM-dd HH:mm:ss[.ffffff]" text read in the given time
// specification; invalid for an empty or unreadable text.
QDateTime GetDateTimeFromStringDateTime(const std::string& text, Qt::TimeSpec spec);

// A dialog without a parent that a window runs (so that it is not tied to
// the window's place) still belongs to it: marked so, it is one of the
// window's dialogs below.
void MarkStartedBy(QDialog& dialog, const QWidget* starter);
// The window's dialogs: its children, and the dialogs without a parent that
// the window or one of its widgets started.
QList<QDialog*> DialogsOf(QWidget* window);

// Copies a text resource into an open temporary file for libraries that read
// files from disk; the file's native path, or a null string on failure.
QString CopyResourceToTempororyFile(const QString& resource, QTemporaryFile& file);

// The bytes of a resource stored uncompressed, where they lie in the program
// itself: no copy is made, and they stay readable until the process ends.
// Empty for a missing or a compressed resource.
QByteArray ResourceBytesInPlace(const QString& resource);
// Writes text bytes into a file that already exists, lines ending in "\n" as
// CopyResourceToTempororyFile writes them; false on failure. It never makes
// the file: one removed meanwhile stays removed. It uses no toolkit file
// classes, so it may run on a thread that outlives the application object.
bool WriteTextToExistingFile(const QByteArray& bytes, const std::string& path);

// The suffix a save dialog's filter such as "Text Files (*.txt)" names
// first ("txt"), or a null string when it names none.
QString FilterSuffix(const QString& filter);
// The chosen file name with the filter's suffix added when it has none, as
// a save dialog with that default suffix gives it.
QString WithFilterSuffix(const QString& fileName, const QString& filter);

// The catalogue text of context and key, or a null string when the catalogue
// holds none (the toolkit would show the key itself).
QString CatalogueText(const char* context, const QByteArray& key);

// A catalogue text without its mnemonic marks, for where no key can use
// them (a window title, a tool bar's name): "&&" stands for one "&".
QString WithoutMnemonic(const QString& text);
// Text a user wrote, put into a menu entry, so that an "&" in it shows as
// typed and takes no key.
QString EscapeMnemonics(const QString& text);

// The one icon of a picture that every list, tree and table row of that kind
// shares. An icon built from a path reads and decodes the picture at once and
// keeps a pixmap of its own, so a row that builds its own costs a decode and
// a pixmap; copies of this one share both. For the thread of the widgets only.
const QIcon& SharedIcon(std::string_view path);

// Tab goes through the widgets in the order given.
void SetTabOrder(std::initializer_list<QWidget*> widgets);

// Return, or Enter on the keypad, with no modifier: the key that opens or
// takes what a list stands on.
bool IsPlainEnter(const QKeyEvent& event);

} // namespace utils
