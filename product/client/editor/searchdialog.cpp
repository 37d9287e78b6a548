/*
 * Finds text in one editor for the find and replace dialogs. The dialog copies the editor's cursor
 * when it opens and puts it back, with the marks cleared, when it is destroyed. Find steps through
 * the document from m_searchCursor. Find All marks every match with a BlockMatcher that reads one
 * block at a time, or with findFrom when the find-what text has surrogates. BlockMatcher repeats
 * QTextDocument::find's rules: non-breaking spaces read as spaces, case folded one character at a
 * time, and whole-word checks. A subclass builds its window with newFindRow, NewFieldRow and
 * addOptions, then calls connectSignals.
 */
#include "searchdialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include "linguist.h"

namespace {

// Shared by both option group boxes in addOptions.
const char* const GroupBoxStyle = "QGroupBox { border: 1px solid lightGray; }";

// Not auto-default, so a button does not become the Enter target just because it has focus. The
// object name lets a subclass look the button up with findChild.
QPushButton* NewButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Each character case-folded on its own, as case-blind finding compares
// them; a surrogate stays as it is and so never equals a character.
QString Folded(QString text)
{
    // The length never changes, so an index in the folded text is the same index in the unfolded
    // text. For example, 'Q' (0x51) gets 0x20 added and becomes 'q' (0x71).
    for (QChar& unit : text) {
        const char16_t code = unit.unicode();
        if (code < 0x80) {
            if (code >= u'A' && code <= u'Z')
                unit = QChar(char16_t(code + (u'a' - u'A')));
        } else if (!unit.isSurrogate()) {
            unit = unit.toCaseFolded();
        }
    }
    return text;
}

// Returns the widget so it can be named inside a member initializer.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

SearchDialog::SearchDialog(QTextEdit& editor, QWidget* parent)
    : QDialog(parent)
    , m_findWhatLabel(new QLabel(tr("FindWhat"), this))
    , m_editor(&editor)
    , m_savedCursor(editor.textCursor())
    , m_findWhatEdit(Named(new QLineEdit(this), "findWhat"))
    , m_forwardButton(Named(new QRadioButton(tr("SearchForward"), this), "forward"))
    , m_backwardButton(Named(new QRadioButton(tr("SearchBackward"), this), "backward"))
    , m_caseSensitiveButton(Named(new QRadioButton(tr("CaseSensitive"), this), "caseSensitive"))
    , m_caseInsensitiveButton(Named(new QRadioButton(tr("CaseInsensitive"), this), "caseInsensitive"))
    , m_wholeWordsCheck(Named(new QCheckBox(tr("MatchOnlyCompleteWords"), this), "wholeWords"))
    , m_findButton(NewButton(Linguist::tr("Find"), "find", this))
    , m_findAllButton(NewButton(Linguist::tr("FindAll"), "findAll", this))
    , m_closeButton(NewButton(Linguist::tr("Close"), "close", this))
{
    // The next Find starts at the editor's cursor, not after a selection the
    // user made before opening the dialog.
    m_searchCursor = QTextCursor(editor.document());
    // Only the position is copied, and position() is the moving end of a selection. A selection
    // dragged backward therefore starts the search at its start.
    m_searchCursor.setPosition(editor.textCursor().position());
    m_findWhatLabel->setBuddy(m_findWhatEdit);
    // Each pair is exclusive on its own, whichever widget the layout puts
    // it in.
    for (QRadioButton* pair : {m_forwardButton, m_caseSensitiveButton}) {
        // A QButtonGroup is exclusive by default, and this dialog owns it.
        auto* group = new QButtonGroup(this);
        group->addButton(pair);
        group->addButton(pair == m_forwardButton ? m_backwardButton : m_caseInsensitiveButton);
    }
    m_forwardButton->setChecked(true);
    m_caseInsensitiveButton->setChecked(true);
    // Find stays disabled until text is typed. Find All stays enabled, and with empty text it
    // clears the marks.
    m_findButton->setEnabled(false);
    setMinimumWidth(320);
}

SearchDialog::~SearchDialog()
{
    // The QPointer is null once the editor has been destroyed, and then there is nothing to
    // restore.
    if (m_editor.isNull())
        return;
    // Removes the Find All marks and undoes every cursor move that Find made.
    m_editor->setExtraSelections({});
    m_editor->setTextCursor(m_savedCursor);
}

void SearchDialog::CloseAllOver(QTextEdit& editor)
{
    // Signals stay blocked afterwards, because the view is going away.
    editor.blockSignals(true);
    // Only dialogs parented directly to the editor are deleted. Each destructor restores the
    // cursor.
    qDeleteAll(editor.findChildren<SearchDialog*>(Qt::FindDirectChildrenOnly));
}

QTextDocument::FindFlags SearchDialog::getFindFlags() const
{
    QTextDocument::FindFlags flags;
    if (m_backwardButton->isChecked())
        flags |= QTextDocument::FindBackward;
    if (m_caseSensitiveButton->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (m_wholeWordsCheck->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

void SearchDialog::textChanged(const QString& text)
{
    // The case and whole-word options stay enabled.
    const bool searchable = !text.isEmpty();
    m_findButton->setEnabled(searchable);
    m_forwardButton->setEnabled(searchable);
    m_backwardButton->setEnabled(searchable);
}

void SearchDialog::find()
{
    const QString text = m_findWhatEdit->text();
    if (text.isEmpty() || m_editor.isNull())
        return;
    // With a selection, a forward search begins after it and a backward search begins before it.
    // So a repeated Find never finds the same match again.
    const QTextCursor match = m_editor->document()->find(text, m_searchCursor, getFindFlags());
    // There is no wrap-around. The cursor stays where it was.
    if (match.isNull())
        return;
    // The match becomes the start of the next Find.
    m_searchCursor = match;
    m_editor->setTextCursor(match);
    m_editor->ensureCursorVisible();
}

void SearchDialog::findAll()
{
    if (m_editor.isNull())
        return;
    QList<QTextEdit::ExtraSelection> marks;
    if (!m_findWhatEdit->text().isEmpty()) {
        QTextCharFormat format;
        format.setBackground(QBrush(Qt::lightGray, Qt::SolidPattern));
        QTextDocument* const document = m_editor->document();
        if (const std::optional<BlockMatcher> matcher = blockMatcher()) {
            // The length in UTF-16 units. Folding keeps it, so it is the length of the match in
            // the block.
            const int length = static_cast<int>(m_findWhatEdit->text().size());
            QList<int> starts;
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                matcher->find(block.text(), nullptr, starts);
                for (const int start : starts) {
                    QTextCursor match(block);
                    match.setPosition(block.position() + start);
                    match.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
                    marks.append({match, format});
                }
            }
        } else {
            // The find-what text has surrogates, so matches are found one at a time from the
            // document's start.
            for (QTextCursor match = findFrom(QTextCursor(document)); !match.isNull(); match = findFrom(match))
                marks.append({match, format});
        }
    }
    // Moving the editor's cursor once, to the last match, shows what moving
    // it over every match would, without laying the view out at each one.
    if (!marks.isEmpty()) {
        m_editor->setTextCursor(marks.constLast().cursor);
        m_editor->ensureCursorVisible();
    }
    // Replaces any earlier marks. An empty list unmarks the text.
    m_editor->setExtraSelections(marks);
}

void SearchDialog::connectSignals()
{
    connect(m_findWhatEdit, &QLineEdit::textChanged, this, &SearchDialog::textChanged);
    connect(m_findButton, &QPushButton::clicked, this, &SearchDialog::find);
    connect(m_findAllButton, &QPushButton::clicked, this, &SearchDialog::findAll);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
}

QTextCursor SearchDialog::findFrom(const QTextCursor& from) const
{
    // findFrom serves whole-document passes, which always run forward.
    return m_editor->document()->find(m_findWhatEdit->text(), from,
                                      getFindFlags() & ~QTextDocument::FindBackward);
}

std::optional<SearchDialog::BlockMatcher> SearchDialog::blockMatcher() const
{
    const QString text = m_findWhatEdit->text();
    // nullopt sends callers to the findFrom loop.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar unit) { return unit.isSurrogate(); }))
        return std::nullopt;
    return BlockMatcher(text, getFindFlags());
}

SearchDialog::BlockMatcher::BlockMatcher(const QString& text, QTextDocument::FindFlags flags)
    : m_text(text)
    , m_caseSensitive(flags.testFlag(QTextDocument::FindCaseSensitively))
    , m_wholeWords(flags.testFlag(QTextDocument::FindWholeWords))
    // Case-blind search compares the characters folded one by one; for a
    // text without surrogate pairs that is finding the folded text in the
    // folded block, whatever way QTextDocument::find goes about it.
    , m_matcher(m_caseSensitive ? text : Folded(text), Qt::CaseSensitive)
{
}

void SearchDialog::BlockMatcher::find(QString block, const QString* replacement, QList<int>& starts) const
{
    // Cleared first, so a caller can reuse one list for every block.
    starts.clear();
    // The block as QTextDocument::find reads it.
    block.replace(QChar::Nbsp, QLatin1Char(' '));
    const QString haystack = m_caseSensitive ? block : Folded(block);
    // Where the last replacement ended, and the character before that point
    // once it was replaced (none at the start of the block).
    qsizetype replacedUpTo = -1;
    std::optional<QChar> beforeReplaced;
    qsizetype from = 0;
    // Ends when indexIn returns -1.
    while (from <= block.size()) {
        const qsizetype start = m_matcher.indexIn(haystack, from);
        if (start < 0)
            break;
        // end is exclusive. For "ab" in "ab ab", the starts are 0 and 3.
        const qsizetype end = start + m_text.size();
        std::optional<QChar> before;
        // Whole words, find "-", replacement "x", block "--": the second match now follows "x", a
        // letter, so it is rejected. Without a replacement it follows "-" and is accepted.
        if (start == replacedUpTo)
            before = beforeReplaced;
        else if (start > 0)
            before = block.at(start - 1);
        // Word boundaries are checked against the unfolded block.
        if (m_wholeWords
            && ((before && before->isLetterOrNumber()) || (end < block.size() && block.at(end).isLetterOrNumber()))) {
            // QTextDocument::find goes on one character past a rejected match.
            from = end + 1;
            continue;
        }
        starts.append(static_cast<int>(start));
        if (replacement != nullptr) {
            // With an empty replacement, the character before the removed match becomes the one
            // before the next match.
            replacedUpTo = end;
            if (!replacement->isEmpty())
                beforeReplaced = replacement->back();
            else
                beforeReplaced = before;
        }
        // Matches never overlap. "aa" in "aaa" gives only 0.
        from = end;
    }
}

// Searches forward from the selection's start and requires the same span. Inside "foobar", with
// whole words on, a selected "foo" is not a match.
bool SearchDialog::isMatch(const QTextCursor& cursor) const
{
    const QString text = m_findWhatEdit->text();
    if (text.isEmpty() || !cursor.hasSelection())
        return false;
    const QTextCursor match = m_editor->document()->find(
        text, cursor.selectionStart(), getFindFlags() & ~QTextDocument::FindBackward);
    return match.selectionStart() == cursor.selectionStart()
           && match.selectionEnd() == cursor.selectionEnd();
}

QLayout* SearchDialog::newFindRow()
{
    // The Find and Find All buttons go beside the find-what field.
    return NewFieldRow(*m_findWhatLabel, *m_findWhatEdit, *m_findButton, *m_findAllButton);
}

QLayout* SearchDialog::NewFieldRow(QLabel& label, QLineEdit& field, QPushButton& first,
                                   QPushButton& second)
{
    auto* labelled = new QVBoxLayout;
    labelled->addWidget(&label);
    labelled->addWidget(&field);
    labelled->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(&first);
    buttons->addWidget(&second);
    auto* row = new QHBoxLayout;
    // The stretch factor gives the label and field column the spare width. The new layout has no
    // parent until the caller adds it.
    row->addLayout(labelled, 1);
    row->addLayout(buttons);
    return row;
}

void SearchDialog::addOptions(QLayout& layout)
{
    auto* direction = new QGroupBox(this);
    direction->setStyleSheet(QLatin1String(GroupBoxStyle));
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(m_forwardButton);
    directionRow->addWidget(m_backwardButton);
    auto* letterCase = new QGroupBox(this);
    letterCase->setStyleSheet(QLatin1String(GroupBoxStyle));
    auto* caseRow = new QHBoxLayout(letterCase);
    // Case-insensitive comes first, as the checked default.
    caseRow->addWidget(m_caseInsensitiveButton);
    caseRow->addWidget(m_caseSensitiveButton);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* closeRow = new QHBoxLayout;
    // The stretches on both sides center the Close button.
    closeRow->addStretch();
    closeRow->addWidget(m_closeButton);
    closeRow->addStretch();
    layout.addWidget(direction);
    layout.addWidget(letterCase);
    layout.addWidget(m_wholeWordsCheck);
    layout.addWidget(line);
    layout.addItem(closeRow);
}
