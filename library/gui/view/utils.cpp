#include "utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <map>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QResource>
#include <QIcon>
#include <QKeyEvent>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTimeZone>
#include <QVariant>
#include <QWidget>

#include "linguist.h"
#include "resourceguard.h"

namespace utils {

QString GetStringFromVariant(const QVariant& value)
{
    if (!value.isValid() || !value.canConvert<QString>())
        return {};
    return value.toString();
}

namespace {

// The first instant of a local day. Where the clocks skip midnight itself,
// the toolkit has no such local time; read with the offset in force before
// the change, midnight is the instant the clocks jump.
QDateTime LocalDayStart(const QDate& date)
{
    const QDateTime midnight(date, QTime(0, 0), Qt::LocalTime);
    if (midnight.isValid())
        return midnight.toUTC();
    const int offsetBefore = QDateTime(date.addDays(-1), QTime(12, 0), Qt::LocalTime).offsetFromUtc();
    return QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(-offsetBefore);
}

} // namespace

std::pair<QDateTime, QDateTime> DateToDurationUTC(const QDate& date)
{
    // A day of a daylight-saving change lasts 23 or 25 hours: it ends where
    // the next local day starts, not 24 hours after its own start.
    return {LocalDayStart(date), LocalDayStart(date.addDays(1)).addMSecs(-1)};
}

namespace {

bool MissingEnds(const std::string& first, const std::string& last)
{
    return first.empty() || last.empty();
}

} // namespace

QString AsPlainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString FilterSuffix(const QString& filter)
{
    static const QRegularExpression FirstPattern(QStringLiteral("\\*\\.([^\\s;)*?]+)"));
    const QRegularExpressionMatch match = FirstPattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString WithFilterSuffix(const QString& fileName, const QString& filter)
{
    const QString suffix = FilterSuffix(filter);
    if (fileName.isEmpty() || suffix.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + suffix;
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

enum class TableTag { None, Table, Inner };

bool IsTagSpace(QChar c)
{
    return c.isSpace();
}

// Where a word of a tag that is not in quotes ends: at '>', '<', '=', a
// space, or a "/>" that closes the tag.
qsizetype UnquotedWordEnd(const QString& text, qsizetype from)
{
    const qsizetype size = text.size();
    qsizetype at = from;
    while (at < size) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || IsTagSpace(c)
            || (c == QLatin1Char('/') && at + 1 < size && text.at(at + 1) == QLatin1Char('>')))
            break;
        ++at;
    }
    return at;
}

// The name of a tag starting at text[from] as the toolkit reads it when it
// spells letters with numeric character references ("&#116;able" is a
// table to it), those resolved; null when the name holds no '&'.
QString NameWithReferences(const QString& text, qsizetype from)
{
    const qsizetype end = UnquotedWordEnd(text, from);
    const QStringView word = QStringView(text).mid(from, end - from);
    if (!word.contains(QLatin1Char('&')))
        return {};
    QString name;
    for (qsizetype at = 0; at < word.size();) {
        const qsizetype semicolon = word.indexOf(QLatin1Char(';'), at);
        if (word.at(at) == QLatin1Char('&') && semicolon > at + 2 && semicolon - at <= 9
            && word.at(at + 1) == QLatin1Char('#')) {
            QStringView digits = word.mid(at + 2, semicolon - at - 2);
            int base = 10;
            if (digits.startsWith(QLatin1Char('x'), Qt::CaseInsensitive)) {
                digits = digits.mid(1);
                base = 16;
            }
            bool ok = false;
            const uint code = digits.toUInt(&ok, base);
            if (ok && code < 0x80) {
                name += QChar(static_cast<char16_t>(code));
                at = semicolon + 1;
                continue;
            }
        }
        name += word.at(at);
        ++at;
    }
    return name;
}

// The tag at text[from] (just past its '<'), read more generously than the
// toolkit reads a tag, so that no table it finds is missed here: spaces may
// come before the name and around a closing '/', and case does not count.
// Sets closing and the end of the name.
TableTag ReadTableTag(const QString& text, qsizetype from, bool& closing, qsizetype& nameEnd)
{
    const qsizetype size = text.size();
    qsizetype at = from;
    while (at < size && IsTagSpace(text.at(at)))
        ++at;
    closing = at < size && text.at(at) == QLatin1Char('/');
    if (closing) {
        ++at;
        while (at < size && IsTagSpace(text.at(at)))
            ++at;
    }
    const qsizetype nameStart = at;
    // No table tag name is longer than this: a longer run is another tag.
    constexpr qsizetype LongestName = 5;
    while (at < size && at - nameStart <= LongestName && text.at(at).isLetterOrNumber())
        ++at;
    nameEnd = at;
    const QString referenced = NameWithReferences(text, nameStart);
    if (referenced.isNull() && at < size && text.at(at).isLetterOrNumber())
        return TableTag::None;
    const QStringView name = referenced.isNull() ? QStringView(text).mid(nameStart, at - nameStart)
                                                 : QStringView(referenced);
    if (name.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0)
        return TableTag::Table;
    static const std::array<QLatin1String, 6> Inner{QLatin1String("tr"),    QLatin1String("td"),
                                                    QLatin1String("th"),    QLatin1String("thead"),
                                                    QLatin1String("tbody"), QLatin1String("tfoot")};
    for (const QLatin1String& inner : Inner) {
        if (name.compare(inner, Qt::CaseInsensitive) == 0)
            return TableTag::Inner;
    }
    return TableTag::None;
}

// Where the toolkit ends a word of a tag, its name or an attribute's key or
// value, that starts at text[from]; sets empty when the word it reads is
// empty. A word in quotes runs to its closing quote and may hold '>'; a
// single quote after a backslash does not close.
qsizetype TagWordEnd(const QString& text, qsizetype from, bool& empty)
{
    const qsizetype size = text.size();
    if (from < size && (text.at(from) == QLatin1Char('"') || text.at(from) == QLatin1Char('\''))) {
        const QChar quote = text.at(from);
        qsizetype at = from + 1;
        while (at < size) {
            const QChar c = text.at(at++);
            if (c == quote && (quote == QLatin1Char('"') || text.at(at - 2) != QLatin1Char('\\')))
                break;
        }
        // What the quotes held, closing quote left out.
        const qsizetype held = at - from - 1 - ((at - 1 > from && text.at(at - 1) == quote) ? 1 : 0);
        empty = held <= 0;
        return at;
    }
    const qsizetype at = UnquotedWordEnd(text, from);
    empty = at == from;
    return at;
}

qsizetype SkipTagSpace(const QString& text, qsizetype at)
{
    while (at < text.size() && IsTagSpace(text.at(at)))
        ++at;
    return at;
}

// Whether the tag at text[from] (just past its '<') opens a picture, as the
// toolkit reads its name: spaces may come first, case does not count, the
// name may stand in quotes, and otherwise runs to a space, '>', "/>", '<' or
// '='. A name holding an entity may spell "img" in the toolkit's reading and
// counts as a picture too. Sets the end of the name.
bool ReadPictureTag(const QString& text, qsizetype from, qsizetype& nameEnd)
{
    qsizetype nameStart = SkipTagSpace(text, from);
    bool empty = false;
    nameEnd = TagWordEnd(text, nameStart, empty);
    qsizetype length = nameEnd - nameStart;
    if (!empty && (text.at(nameStart) == QLatin1Char('"') || text.at(nameStart) == QLatin1Char('\''))) {
        ++nameStart;
        length = nameEnd - nameStart;
        if (text.at(nameEnd - 1) == text.at(nameStart - 1) && nameEnd - 1 >= nameStart)
            --length;
    }
    const QStringView name = QStringView(text).mid(nameStart, length);
    return name.compare(QLatin1String("img"), Qt::CaseInsensitive) == 0 || name.contains(QLatin1Char('&'));
}

// Where the toolkit ends an opening tag whose name ends at text[nameEnd]:
// its attributes are read word by word, so a '>' in a quoted value does not
// end it, and after them it runs to the next '>' or the end of the text.
qsizetype OpeningTagEnd(const QString& text, qsizetype nameEnd, qsizetype* attributesEnd = nullptr)
{
    const qsizetype size = text.size();
    qsizetype at = nameEnd;
    if (at < size && IsTagSpace(text.at(at))) {
        while (at < size) {
            at = SkipTagSpace(text, at);
            if (at >= size || text.at(at) == QLatin1Char('>') || text.at(at) == QLatin1Char('/'))
                break;
            bool empty = false;
            at = TagWordEnd(text, at, empty);
            if (empty)
                break;
            at = SkipTagSpace(text, at);
            if (at < size && text.at(at) == QLatin1Char('=')) {
                at = SkipTagSpace(text, at + 1);
                at = TagWordEnd(text, at, empty);
            }
        }
    }
    if (attributesEnd != nullptr)
        *attributesEnd = at;
    const qsizetype close = text.indexOf(QLatin1Char('>'), at);
    return close < 0 ? size : close + 1;
}

// The end of an opening tag whose name ends at text[nameEnd], and whether it
// is closed in itself: the toolkit takes any '/' between its attributes and
// its '>' for the "/>" that closes it.
qsizetype OpeningTagEnd(const QString& text, qsizetype nameEnd, bool& closedInItself)
{
    qsizetype attributesEnd = nameEnd;
    const qsizetype end = OpeningTagEnd(text, nameEnd, &attributesEnd);
    closedInItself = QStringView(text).mid(attributesEnd, end - attributesEnd).contains(QLatin1Char('/'));
    return end;
}

// The name of the element a tag at text[from] (just past its '<') opens or
// closes, as the toolkit reads it: spaces may come before it but not after
// a closing '/', it may stand in quotes, case does not count, and numeric
// references spell letters. A name whose references are not resolved here
// keeps its '&', and so matches no name the toolkit might read otherwise.
// Sets closing, whether the tag declares (a "<!" tag opens nothing), and
// the end of the name.
QString ReadElementName(const QString& text, qsizetype from, bool& closing, bool& declaration, qsizetype& nameEnd)
{
    qsizetype at = SkipTagSpace(text, from);
    declaration = at < text.size() && text.at(at) == QLatin1Char('!');
    closing = at < text.size() && text.at(at) == QLatin1Char('/');
    if (closing)
        ++at;
    bool empty = false;
    nameEnd = TagWordEnd(text, at, empty);
    if (empty)
        return {};
    qsizetype start = at;
    qsizetype length = nameEnd - at;
    if (text.at(at) == QLatin1Char('"') || text.at(at) == QLatin1Char('\'')) {
        ++start;
        length = nameEnd - start - (text.at(nameEnd - 1) == text.at(at) && nameEnd - 1 >= start ? 1 : 0);
        return QStringView(text).mid(start, length).toString().toLower();
    }
    const QString referenced = NameWithReferences(text, start);
    return (referenced.isNull() ? QStringView(text).mid(start, length).toString() : referenced).toLower();
}

bool IsOneOf(const QString& name, std::initializer_list<QLatin1String> names)
{
    return std::any_of(names.begin(), names.end(), [&name](QLatin1String one) { return name == one; });
}

// Elements the toolkit shows as blocks of their own: left out, their text
// stays apart from the text around them.
bool IsBlock(const QString& name)
{
    return IsOneOf(name, {QLatin1String("p"), QLatin1String("div"), QLatin1String("li"), QLatin1String("ul"),
                          QLatin1String("ol"), QLatin1String("dl"), QLatin1String("dt"), QLatin1String("dd"),
                          QLatin1String("blockquote"), QLatin1String("pre"), QLatin1String("center"),
                          QLatin1String("address"), QLatin1String("h1"), QLatin1String("h2"), QLatin1String("h3"),
                          QLatin1String("h4"), QLatin1String("h5"), QLatin1String("h6"), QLatin1String("table"),
                          QLatin1String("tr"), QLatin1String("td"), QLatin1String("th"), QLatin1String("body"),
                          QLatin1String("html")});
}

// Elements the toolkit indents further than the one they stand in.
bool Indents(const QString& name)
{
    return IsOneOf(name, {QLatin1String("ul"), QLatin1String("ol"), QLatin1String("blockquote"), QLatin1String("dl"),
                          QLatin1String("dd")});
}

// The elements open at a point of a rich text, as deep as the toolkit holds
// them there or deeper: a tag the toolkit might read otherwise closes
// nothing here, and of the elements the toolkit closes on its own only
// those are closed here that it closes whatever the style sheets say.
class ElementNesting {
public:
    // Whether the element a tag opens is kept; one that would stand deeper
    // than MaxElementNesting is not, and nothing changes here then. A tag
    // closed in itself, and an element that holds nothing, still close what
    // the toolkit closes before them.
    bool open(const QString& name, bool closedInItself)
    {
        const bool holds = !closedInItself && !IsOneOf(name, {QLatin1String("img"), QLatin1String("br"),
                                                             QLatin1String("hr"), QLatin1String("meta")});
        // Within an element left out, every element stands deeper still:
        // kept, the items of a list left out would pile up in the list
        // around it, which the toolkit numbers again at each new item.
        if (!m_droppedOpen.empty()) {
            if (holds)
                drop(name);
            return !holds;
        }
        std::size_t keep = m_open.size();
        std::vector<QLatin1String> around;
        const auto nearest = [&](std::initializer_list<QLatin1String> names) {
            if (std::none_of(names.begin(), names.end(), [this](QLatin1String one) { return held(one) > 0; }))
                return std::size_t{0};
            for (std::size_t at = m_open.size(); at > 0; --at) {
                if (IsOneOf(m_open[at - 1], names))
                    return at;
            }
            return std::size_t{0};
        };
        if ((name == QLatin1String("p") || name == QLatin1String("li")) && keep > 0 && m_open.back() == name) {
            keep = m_open.size() - 1;
        } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
            if (const std::size_t row = nearest({QLatin1String("tr")}))
                keep = row;
            else
                around = {QLatin1String("table"), QLatin1String("tr")};
        } else if (name == QLatin1String("tr")) {
            if (const std::size_t group = nearest({QLatin1String("table"), QLatin1String("thead"),
                                                   QLatin1String("tbody"), QLatin1String("tfoot")}))
                keep = group;
            else
                around = {QLatin1String("table")};
        } else if (IsOneOf(name, {QLatin1String("thead"), QLatin1String("tbody"), QLatin1String("tfoot"),
                                  QLatin1String("caption")})) {
            if (const std::size_t table = nearest({QLatin1String("table")}))
                keep = table;
        } else if (name == QLatin1String("dd")) {
            if (const std::size_t list = nearest({QLatin1String("dt"), QLatin1String("dl")}))
                keep = list;
        } else if (name == QLatin1String("dt")) {
            if (const std::size_t list = nearest({QLatin1String("dl")}))
                keep = list;
        }
        if (keep + around.size() + (holds ? 1 : 0) > static_cast<std::size_t>(MaxElementNesting) ||
            (holds && Indents(name) && indentsBelow(keep) >= MaxIndentNesting)) {
            if (holds)
                drop(name);
            return false;
        }
        closeDownTo(keep);
        for (const QLatin1String& added : around)
            push(added);
        if (holds)
            push(name);
        return true;
    }

    // Whether a closing tag is kept: one that closes an element left out
    // goes too.
    bool close(const QString& name)
    {
        if (const auto dropped = m_dropped.find(name); dropped != m_dropped.end() && dropped->second > 0) {
            // What was left out within it closes with it.
            while (m_droppedOpen.back() != name) {
                --m_dropped[m_droppedOpen.back()];
                m_droppedOpen.pop_back();
            }
            --dropped->second;
            m_droppedOpen.pop_back();
            return false;
        }
        if (held(name) > 0) {
            std::size_t at = m_open.size();
            while (m_open[at - 1] != name)
                --at;
            closeDownTo(at - 1);
        }
        return true;
    }

private:
    void drop(const QString& name)
    {
        ++m_dropped[name];
        m_droppedOpen.push_back(name);
    }

    // How many of the elements below the first `size` indent.
    int indentsBelow(std::size_t size) const
    {
        int indents = m_indents;
        for (std::size_t at = m_open.size(); at > size; --at)
            indents -= Indents(m_open[at - 1]) ? 1 : 0;
        return indents;
    }

    int held(const QString& name) const
    {
        const auto found = m_held.find(name);
        return found == m_held.end() ? 0 : found->second;
    }

    void push(const QString& name)
    {
        m_open.push_back(name);
        ++m_held[name];
        m_indents += Indents(name) ? 1 : 0;
    }

    void closeDownTo(std::size_t size)
    {
        while (m_open.size() > size) {
            --m_held[m_open.back()];
            m_indents -= Indents(m_open.back()) ? 1 : 0;
            m_open.pop_back();
        }
    }

    std::vector<QString> m_open;
    int m_indents = 0;
    // The elements left out that are still open, innermost last.
    std::vector<QString> m_droppedOpen;
    // How many of each are open, and how many left out are still open.
    std::map<QString, int> m_held;
    std::map<QString, int> m_dropped;
};

} // namespace

static_assert(MaxPicturesPerText <= MaxStoredResourcesPerText, "every picture a text keeps may be loaded");

QString BoundedRichText(const QString& html, bool* simplified)
{
    const qsizetype size = html.size();
    QString bounded;
    // Each character is looked at a bounded number of times: after a tag is
    // read, the walk goes on past what was read.
    qsizetype copiedUpTo = 0;
    qsizetype at = 0;
    int depth = 0;
    int pictures = 0;
    ElementNesting elements;
    // Where the last tag the toolkit reads as one ends: a '<' before it is
    // within that tag, and opens or closes no element.
    qsizetype elementTagEnd = 0;
    const auto copyUpTo = [&](qsizetype end) {
        if (bounded.isNull())
            bounded.reserve(size);
        bounded.append(QStringView(html).mid(copiedUpTo, end - copiedUpTo));
        copiedUpTo = end;
    };
    // Whether the element the tag at html[open] opens or closes may stand
    // where it stands.
    const auto elementKept = [&](qsizetype open, qsizetype& tagEnd, bool& block) {
        if (open < elementTagEnd)
            return true;
        bool closing = false;
        bool declaration = false;
        qsizetype nameEnd = open + 1;
        const QString name = ReadElementName(html, open + 1, closing, declaration, nameEnd);
        bool closedInItself = false;
        if (closing || declaration) {
            const qsizetype close = html.indexOf(QLatin1Char('>'), nameEnd);
            tagEnd = close < 0 ? size : close + 1;
        } else {
            tagEnd = OpeningTagEnd(html, nameEnd, closedInItself);
        }
        elementTagEnd = tagEnd;
        block = IsBlock(name);
        if (declaration || name.isEmpty())
            return true;
        if (closing)
            return elements.close(name);
        return elements.open(name, closedInItself);
    };
    while (at < size) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), at);
        if (open < 0)
            break;
        // A comment hides whatever tags it holds. It is taken to end at the
        // first "-->" that could end it, even one overlapping its "<!--":
        // ending later than the toolkit's reading would hide live tables.
        if (QStringView(html).mid(open).startsWith(QLatin1String("<!--"))) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), open + 2);
            at = close < 0 ? size : close + 3;
            elementTagEnd = std::max(elementTagEnd, at);
            continue;
        }
        bool closing = false;
        qsizetype nameEnd = open + 1;
        const TableTag tag = ReadTableTag(html, open + 1, closing, nameEnd);
        bool drop = false;
        // Where a kept tag's reading goes on: within it, so that a tag in
        // what it holds is read as one of its own.
        qsizetype readOn = open + 1;
        if (tag == TableTag::None) {
            qsizetype pictureNameEnd = open + 1;
            if (!closing && ReadPictureTag(html, open + 1, pictureNameEnd) && ++pictures > MaxPicturesPerText) {
                // The tag is left out whole, to where the toolkit would end
                // it; what follows is read on.
                const qsizetype next = OpeningTagEnd(html, pictureNameEnd);
                copyUpTo(open);
                bounded.append(QLatin1String("<!---->"));
                copiedUpTo = next;
                at = next;
                elementTagEnd = std::max(elementTagEnd, next);
                continue;
            }
        } else {
            drop = depth > MaxTableNesting;
            // The toolkit opens a table of its own around a cell found
            // outside any table, and the tables within that cell nest one
            // deeper. It closes that table sooner than a "</table>" at
            // times; counting it open until one comes only ever counts
            // deeper than the toolkit.
            if (tag == TableTag::Inner && !closing && depth == 0)
                depth = 1;
            if (tag == TableTag::Table) {
                if (closing) {
                    depth = std::max(depth - 1, 0);
                } else {
                    ++depth;
                    drop = depth > MaxTableNesting;
                }
            }
            readOn = nameEnd;
        }
        qsizetype next = size;
        bool block = tag != TableTag::None;
        if (drop) {
            // A tag that never ends runs to the end of the text. What is
            // left out cannot make a table, so the walk goes on after it.
            const qsizetype tagEnd = html.indexOf(QLatin1Char('>'), nameEnd);
            next = tagEnd < 0 ? size : tagEnd + 1;
            block = !closing && tag == TableTag::Inner;
            elementTagEnd = std::max(elementTagEnd, next);
        } else if (elementKept(open, next, block)) {
            at = readOn;
            continue;
        }
        copyUpTo(open);
        // An empty comment stands in for the tag: with nothing there, the
        // text on either side could join into a tag never counted, as "<"
        // and "table>" around a "<td>". The words of a block left out stay
        // apart from the words around them.
        bounded.append(QLatin1String("<!---->"));
        if (block)
            bounded.append(QLatin1Char(' '));
        copiedUpTo = next;
        at = next;
    }
    if (simplified != nullptr)
        *simplified = !bounded.isNull();
    if (bounded.isNull())
        return html;
    copyUpTo(size);
    return bounded;
}

QString DocumentBodyText(const std::string& body, bool* simplified)
{
    const std::size_t end = std::min(body.find('\0'), body.size());
    return BoundedRichText(QString::fromUtf8(body.data(), static_cast<qsizetype>(end)), simplified);
}

QString GetFullName(const std::string& first, const std::string& middle, const std::string& last)
{
    if (MissingEnds(first, last))
        return {};
    if (!middle.empty())
        return QStringLiteral("%1 %2 %3").arg(FromUtf8(first), FromUtf8(middle), FromUtf8(last));
    return QStringLiteral("%1 %2").arg(FromUtf8(first), FromUtf8(last));
}

QString GetAlphabeticalName(const std::string& first, const std::string& middle,
                            const std::string& last)
{
    if (MissingEnds(first, last))
        return {};
    if (!middle.empty())
        return QStringLiteral("%1, %2 %3").arg(FromUtf8(last), FromUtf8(first), FromUtf8(middle));
    return QStringLiteral("%1, %2").arg(FromUtf8(last), FromUtf8(first));
}

QDateTime GetDateTimeFromStringDateTime(const std::string& text, Qt::TimeSpec spec)
{
    if (text.empty())
        return {};
    const QString format = Linguist::tr("QDateTimeFormat");
    // Drops the fraction of seconds a database timestamp carries.
    const std::string head = text.substr(0, static_cast<std::size_t>(format.size()));
    // The digits are read as UTC whatever spec asks for: read as a local
    // time, a time in a daylight-saving gap of this machine would not parse.
    const QDateTime digits = QDateTime::fromString(FromUtf8(head) + QStringLiteral(" Z"),
                                                   format + QStringLiteral(" t"));
    if (!digits.isValid())
        return {};
    return QDateTime(digits.date(), digits.time(), spec);
}

namespace {

// The starter is kept as a number: it may be gone while its dialog still
// runs, and is then only compared, never followed.
constexpr char StartedByProperty[] = "tessarinStartedBy";

} // namespace

void MarkStartedBy(QDialog& dialog, const QWidget* starter)
{
    dialog.setProperty(StartedByProperty, QVariant::fromValue(reinterpret_cast<quintptr>(starter)));
}

QList<QDialog*> DialogsOf(QWidget* window)
{
    QList<QDialog*> dialogs = window->findChildren<QDialog*>();
    QList<quintptr> members{reinterpret_cast<quintptr>(window)};
    for (const QWidget* member : window->findChildren<QWidget*>())
        members.append(reinterpret_cast<quintptr>(member));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (dialog == nullptr || dialogs.contains(dialog))
            continue;
        const QVariant starter = dialog->property(StartedByProperty);
        if (starter.isValid() && members.contains(starter.value<quintptr>()))
            dialogs.append(dialog);
    }
    return dialogs;
}

namespace {

// Lines end in "\n", the last one too, as the line-wise copy left them.
// Looking for the carriage return first is a plain byte scan; the
// replacement's own search is many times slower on a table that has none.
QByteArray WithUnixLineEnds(QByteArray bytes)
{
    if (bytes.contains('\r'))
        bytes.replace("\r\n", "\n");
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

} // namespace

QString CopyResourceToTempororyFile(const QString& resource, QTemporaryFile& file)
{
    if (resource.isEmpty())
        return {};
    QFile source(resource);
    if (!file.open() || !source.open(QIODevice::ReadOnly))
        return {};
    // The bytes as they are, in one piece: start-up waits for this copy, and
    // decoding the dictionary line by line took most of its time.
    const QByteArray bytes = WithUnixLineEnds(source.readAll());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return {};
    return QDir::toNativeSeparators(file.fileName());
}

QByteArray ResourceBytesInPlace(const QString& resource)
{
    const QResource stored(resource);
    if (!stored.isValid() || stored.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return QByteArray::fromRawData(reinterpret_cast<const char*>(stored.data()), stored.size());
}

bool WriteTextToExistingFile(const QByteArray& bytes, const std::string& path)
{
    const QByteArray text = WithUnixLineEnds(bytes);
    const int file = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (file < 0)
        return false;
    const char* next = text.constData();
    qsizetype left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(file, next, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        next += written;
        left -= written;
    }
    return ::close(file) == 0 && left == 0;
}

QString CatalogueText(const char* context, const QByteArray& key)
{
    const QString text = QCoreApplication::translate(context, key.constData());
    return text == QLatin1String(key) ? QString() : text;
}

QString WithoutMnemonic(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            ++i;
            if (i == text.size())
                break;
        }
        plain += text[i];
    }
    return plain;
}

QString EscapeMnemonics(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

namespace {

std::map<std::string, QIcon, std::less<>>& Icons()
{
    // Never destroyed: the application empties it when it goes, and a
    // program whose application is itself a static lets it go after the
    // other statics.
    static auto* const icons = new std::map<std::string, QIcon, std::less<>>;
    return *icons;
}

// The pictures go with the application that drew them.
void ForgetIcons()
{
    Icons().clear();
}

} // namespace

const QIcon& SharedIcon(std::string_view path)
{
    auto& icons = Icons();
    auto found = icons.find(path);
    if (found == icons.end()) {
        if (icons.empty())
            qAddPostRoutine(ForgetIcons);
        const QString file = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
        found = icons.emplace(std::string(path), QIcon(file)).first;
    }
    return found->second;
}

void SetTabOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

bool IsPlainEnter(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace utils
