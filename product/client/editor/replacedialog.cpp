#include "replacedialog.h"

#include <algorithm>
#include <vector>

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// One insertion of Replace All: the text from start to end, in positions of
// the document before the first insertion, becomes text.
struct Edit {
    int start;
    int end;
    QString text;
};

// Text of one character format within a block, from start to end (positions
// in the block). Plain when inserting text in that format gives the same
// format again: an object's format (a picture, a frame) does not.
struct FormatRun {
    int start;
    int end;
    bool plain;
};

bool HasBlockBreak(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar unit) {
        return unit == QLatin1Char('\n') || unit == QLatin1Char('\r') || unit == QChar::ParagraphSeparator
               || unit == QChar(0xfdd0) || unit == QChar(0xfdd1);
    });
}

void AppendFormatRuns(const QTextBlock& block, QList<FormatRun>& runs)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const int start = fragment.position() - block.position();
        const QTextCharFormat format = fragment.charFormat();
        runs.append({start, start + fragment.length(),
                     !format.hasProperty(QTextFormat::ObjectIndex) && !format.hasProperty(QTextFormat::ObjectType)});
    }
}

} // namespace

ReplaceDialog::ReplaceDialog(QTextEdit& editor, QWidget* parent)
    : SearchDialog(editor, parent)
    , m_replaceWithLabel(new QLabel(tr("ReplaceWith"), this))
    , m_replaceButton(new QPushButton(tr("Replace"), this))
    , m_replaceAllButton(new QPushButton(tr("ReplaceAll"), this))
    , m_replaceWithEdit(new QLineEdit(this))
{
    m_replaceButton->setObjectName(QStringLiteral("replace"));
    m_replaceAllButton->setObjectName(QStringLiteral("replaceAll"));
    m_replaceWithEdit->setObjectName(QStringLiteral("replaceWith"));
    m_replaceButton->setAutoDefault(false);
    m_replaceAllButton->setAutoDefault(false);
    m_replaceWithLabel->setBuddy(m_replaceWithEdit);
    initializeLayout();
    connectSignals();
    connect(m_replaceButton, &QPushButton::clicked, this, &ReplaceDialog::replace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &ReplaceDialog::replaceAll);
}

void ReplaceDialog::initializeLayout()
{
    setWindowTitle(tr("ReplaceDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/find_replace.png")));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(newFindRow());
    auto* line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    frameLayout->addWidget(line);
    frameLayout->addLayout(
        NewFieldRow(*m_replaceWithLabel, *m_replaceWithEdit, *m_replaceButton, *m_replaceAllButton));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    addOptions(*layout);
}

void ReplaceDialog::replace()
{
    QTextEdit* const target = editor();
    if (target == nullptr)
        return;
    // Only the match Find selected, or a selection that is itself a match, is
    // replaced: any other selection, perhaps made before the dialog opened,
    // is the user's text and stays as it is.
    QTextCursor cursor = target->textCursor();
    if (!isMatch(cursor))
        return;
    cursor.insertText(m_replaceWithEdit->text());
    target->setTextCursor(cursor);
}

void ReplaceDialog::replaceAll()
{
    QTextEdit* const target = editor();
    if (target == nullptr || m_findWhatEdit->text().isEmpty())
        return;
    const QString replacement = m_replaceWithEdit->text();
    // One edit block: one undo step takes the whole pass back, and the view
    // lays the document out once, not after every replacement.
    QTextCursor block(target->document());
    block.beginEditBlock();
    // A replacement that breaks lines makes new blocks as it goes in.
    const std::optional<BlockMatcher> matcher = blockMatcher();
    const QTextCursor last = matcher && !HasBlockBreak(replacement) ? replaceByBlock(*matcher, replacement)
                                                                    : replaceOneByOne(replacement);
    block.endEditBlock();
    if (!last.isNull()) {
        target->setTextCursor(last);
        target->ensureCursorVisible();
    }
}

QTextCursor ReplaceDialog::replaceOneByOne(const QString& replacement)
{
    QTextCursor last;
    for (QTextCursor match = findFrom(QTextCursor(editor()->document())); !match.isNull(); match = findFrom(match)) {
        // Searching on from the end of the inserted text never finds the
        // replacement again.
        match.insertText(replacement);
        last = match;
    }
    return last;
}

QTextCursor ReplaceDialog::replaceByBlock(const BlockMatcher& matcher, const QString& replacement)
{
    QTextDocument* const document = editor()->document();
    const int length = static_cast<int>(m_findWhatEdit->text().size());
    // Where the cursors that outlive Replace All stand: they must end where
    // replacing one match at a time leaves them, and one insertion over
    // several matches would move a cursor between them to its end. The
    // editor's own cursor is set afterwards anyway. (So marks of Find All on
    // every match leave every match its own insertion.)
    std::vector<int> kept;
    for (const QTextCursor& cursor : {m_savedCursor, m_searchCursor})
        kept.insert(kept.end(), {cursor.anchor(), cursor.position()});
    for (const QTextEdit::ExtraSelection& mark : editor()->extraSelections())
        kept.insert(kept.end(), {mark.cursor.anchor(), mark.cursor.position()});
    std::sort(kept.begin(), kept.end());
    const auto keptWithin = [&kept](int from, int to) {
        const auto found = std::lower_bound(kept.cbegin(), kept.cend(), from);
        return found != kept.cend() && *found <= to;
    };

    // Every edit is planned in the positions of the untouched document
    // before the first is made.
    std::vector<Edit> edits;
    QList<int> starts;
    QList<FormatRun> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        matcher.find(text, &replacement, starts);
        if (starts.isEmpty())
            continue;
        runs.clear();
        if (starts.size() > 1 && !HasBlockBreak(text))
            AppendFormatRuns(block, runs);
        const int position = block.position();
        int groupRun = -1;
        int groupEnd = 0;
        auto run = runs.cbegin();
        for (const int start : starts) {
            while (run != runs.cend() && run->end <= start)
                ++run;
            const bool inOneRun = run != runs.cend() && run->start <= start && start + length <= run->end;
            const int runIndex = inOneRun && run->plain ? static_cast<int>(run - runs.cbegin()) : -1;
            // The first match goes in on its own, as the first step of the
            // edit: undoing it puts the editor's cursor where undoing one
            // replacement at a time does.
            const bool joins = runIndex >= 0 && runIndex == groupRun && edits.size() > 1
                               && !keptWithin(edits.back().start, position + start + length);
            // A cursor within a match ends at the end of its replacement, and
            // there the next match may begin.
            if (keptWithin(position + start, position + start + length))
                kept.insert(std::upper_bound(kept.begin(), kept.end(), position + start + length),
                            position + start + length);
            if (joins) {
                Edit& group = edits.back();
                if (group.end - group.start == length) {
                    // Enough for the rest of the block at once.
                    const int growth = std::max(0, static_cast<int>(replacement.size()) - length);
                    group.text.reserve(position + text.size() - group.start
                                       + growth * static_cast<int>(starts.size()));
                }
                group.text += QStringView(text).mid(groupEnd, start - groupEnd);
                group.text += replacement;
                group.end = position + start + length;
            } else {
                edits.push_back({position + start, position + start + length, replacement});
            }
            groupRun = runIndex;
            groupEnd = start + length;
        }
    }

    QTextCursor cursor(document);
    int shift = 0;
    for (const Edit& edit : edits) {
        cursor.setPosition(edit.start + shift);
        cursor.setPosition(edit.end + shift, QTextCursor::KeepAnchor);
        // The format of the last character of what is replaced, as for one
        // match: a run of matches lies within text of one format.
        cursor.insertText(edit.text);
        shift += static_cast<int>(edit.text.size()) - (edit.end - edit.start);
    }
    return edits.empty() ? QTextCursor() : cursor;
}
