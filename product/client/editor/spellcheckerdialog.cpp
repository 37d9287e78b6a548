#include "spellcheckerdialog.h"

#include <exception>
#include <utility>
#include <vector>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <hunspell/hunspell.hxx>

#include <ace/Log_Msg.h>

#include "dictionaryentry.h"
#include "linguist.h"
#include "spellchecker.h"

namespace {

struct Span {
    qsizetype start = -1;
    qsizetype end = -1;
};

// The character at i, a surrogate pair read as one; a lone surrogate is no
// character of any word.
char32_t CharacterAt(const QString& text, qsizetype i, qsizetype& width)
{
    const QChar unit = text.at(i);
    width = 1;
    if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(unit, text.at(i + 1));
    }
    return unit.isSurrogate() ? char32_t(0xFFFD) : char32_t(unit.unicode());
}

bool IsWordCharacter(char32_t character)
{
    return QChar::isLetterOrNumber(character) || QChar::isMark(character);
}

bool IsApostrophe(char32_t character)
{
    return character == U'\'' || character == U'\u2019';
}

// A word is a run of letters, digits and combining marks; an apostrophe
// between two of them belongs to it, so a contraction such as "isn't" reaches
// the checker whole, while quotes around a word stay outside it. Everything
// else (blanks, punctuation, brackets, object replacement characters) only
// separates words, so a word directly after punctuation is still a word.
Span NextWordIn(const QString& text, qsizetype from)
{
    const qsizetype size = text.size();
    qsizetype i = from;
    qsizetype width = 1;
    while (i < size && !IsWordCharacter(CharacterAt(text, i, width)))
        i += width;
    if (i >= size)
        return {};
    Span word{i, i};
    while (i < size) {
        const char32_t character = CharacterAt(text, i, width);
        if (IsWordCharacter(character)) {
            i += width;
            word.end = i;
            continue;
        }
        qsizetype next = 0;
        if (IsApostrophe(character) && i + 1 < size && IsWordCharacter(CharacterAt(text, i + 1, next))) {
            i += 1 + next;
            word.end = i;
            continue;
        }
        break;
    }
    return word;
}

// One character, also when it is a pair of surrogates.
bool IsOneCharacter(QStringView word)
{
    return word.size() == 1 || (word.size() == 2 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate());
}

}  // namespace

SpellCheckerDialog::SpellCheckerDialog(QTextEdit& editor, QWidget* parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_cursor(editor.document())
    , m_suggestionList(new QListWidget(this))
    , m_wordLabel(new QLabel(this))
    , m_ignoreButton(new QPushButton(Linguist::tr("Ignore"), this))
    , m_ignoreAllButton(new QPushButton(Linguist::tr("IgnoreAll"), this))
    , m_changeButton(new QPushButton(Linguist::tr("Change"), this))
    , m_changeAllButton(new QPushButton(Linguist::tr("ChangeAll"), this))
    , m_addToDictionaryButton(new QPushButton(tr("AddToDictionary"), this))
    , m_closeButton(new QPushButton(Linguist::tr("Close"), this))
{
    setWindowTitle(tr("SpellCheckerDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/spellcheck.png")));
    m_wordLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 14px; }"));
    m_wordLabel->setObjectName(QStringLiteral("word"));
    m_suggestionList->setObjectName(QStringLiteral("suggestions"));
    m_ignoreButton->setObjectName(QStringLiteral("Ignore"));
    m_ignoreAllButton->setObjectName(QStringLiteral("IgnoreAll"));
    m_changeButton->setObjectName(QStringLiteral("Change"));
    m_changeAllButton->setObjectName(QStringLiteral("ChangeAll"));
    m_addToDictionaryButton->setObjectName(QStringLiteral("AddToDictionary"));
    m_closeButton->setObjectName(QStringLiteral("Close"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ignoreButton);
    buttons->addWidget(m_ignoreAllButton);
    buttons->addWidget(m_changeButton);
    buttons->addWidget(m_changeAllButton);
    buttons->addStretch();
    buttons->addWidget(m_addToDictionaryButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto* row = new QHBoxLayout;
    row->addWidget(m_suggestionList);
    row->addStretch();
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_wordLabel);
    layout->addLayout(row);

    connect(m_ignoreButton, &QPushButton::clicked, this, &SpellCheckerDialog::ignore);
    connect(m_ignoreAllButton, &QPushButton::clicked, this, &SpellCheckerDialog::ignoreAll);
    connect(m_changeButton, &QPushButton::clicked, this, &SpellCheckerDialog::change);
    connect(m_changeAllButton, &QPushButton::clicked, this, &SpellCheckerDialog::changeAll);
    connect(m_addToDictionaryButton, &QPushButton::clicked, this, &SpellCheckerDialog::addToDictionary);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    // The cached block text must follow every edit, ours and any other.
    connect(editor.document(), &QTextDocument::contentsChange, this, [this] { m_block = QTextBlock(); });

    m_cursor.movePosition(QTextCursor::Start);
    guarded("SpellCheckerDialog", [this] { checkSpelling(); });
}

SpellCheckerDialog::~SpellCheckerDialog()
{
    try {
        Hunspell* hunspell = SpellChecker::instance()->getSpellChecker();
        if (hunspell == nullptr)
            return;
        for (const QString& word : std::as_const(m_ignoreAll))
            hunspell->add(word.toUtf8().toStdString());
    } catch (const std::exception& error) {
        ACE_ERROR((LM_ERROR, ACE_TEXT("SpellCheckerDialog::~SpellCheckerDialog: %C\n"), error.what()));
    }
}

template <class Work>
void SpellCheckerDialog::guarded(const char* slot, Work&& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        // Out of memory in the checker or the document: the walk stops where
        // it is and only Close is left.
        ACE_ERROR((LM_ERROR, ACE_TEXT("SpellCheckerDialog::%C: %C\n"), slot, error.what()));
        setCommandsEnabled(false);
    }
}

void SpellCheckerDialog::setCommandsEnabled(bool enabled)
{
    m_ignoreButton->setEnabled(enabled);
    m_ignoreAllButton->setEnabled(enabled);
    m_changeButton->setEnabled(enabled);
    m_changeAllButton->setEnabled(enabled);
    m_addToDictionaryButton->setEnabled(enabled);
}

bool SpellCheckerDialog::findNextWord(int position, int& start, int& end)
{
    // Most words lie in the block of the word before: the document is
    // searched for a block only when the walk leaves it, and a block's text,
    // copied out of the document on every call, is copied once.
    const bool inBlock = m_block.isValid() && position >= m_blockPosition &&
                         position <= m_blockPosition + m_blockText.size();
    QTextBlock block = inBlock ? m_block : m_editor.document()->findBlock(position);
    while (block.isValid()) {
        if (!m_block.isValid() || block != m_block) {
            m_block = block;
            m_blockPosition = block.position();
            m_blockText = block.text();
        }
        const Span word = NextWordIn(m_blockText, qMax(0, position - m_blockPosition));
        if (word.start >= 0) {
            start = m_blockPosition + static_cast<int>(word.start);
            end = m_blockPosition + static_cast<int>(word.end);
            return true;
        }
        block = block.next();
    }
    return false;
}

void SpellCheckerDialog::checkSpelling()
{
    m_suggestionList->clear();
    setCommandsEnabled(false);
    m_wordLabel->clear();
    m_stoppedWord.clear();
    Hunspell* hunspell = SpellChecker::instance()->getSpellChecker();
    if (hunspell == nullptr) {
        // Without a dictionary nothing can be checked, and the check must not
        // claim to be complete: only Close is left.
        ACE_ERROR((LM_ERROR, ACE_TEXT("SpellCheckerDialog::checkSpelling: no dictionary loaded\n")));
        return;
    }
    // Every step moves past one word of the text as it was, and a
    // replacement is never checked again, so the walk ends. The cursor is
    // moved only onto a word to replace or to stop on: positions are
    // enough to pass over the others.
    int position = m_cursor.selectionEnd();
    int start = 0;
    int end = 0;
    while (findNextWord(position, start, end)) {
        position = end;
        const QStringView word = QStringView(m_blockText).mid(start - m_blockPosition, end - start);
        if (IsOneCharacter(word))
            continue;
        const QByteArray utf8 = word.toUtf8();
        m_utf8Word.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        if (hunspell->spell(m_utf8Word))
            continue;
        const QString unknown = word.toString();
        if (m_ignoreAll.contains(unknown))
            continue;
        m_cursor.setPosition(start);
        m_cursor.setPosition(end, QTextCursor::KeepAnchor);
        const auto replacement = m_changeAll.constFind(unknown);
        if (replacement != m_changeAll.constEnd()) {
            replaceWord(*replacement);
            position = m_cursor.position();
            continue;
        }
        stopAt(unknown);
        return;
    }
    m_wordLabel->setText(tr("SpellCheckComplete"));
}

void SpellCheckerDialog::stopAt(const QString& word)
{
    // Nothing is painted while the walk runs: the editor is shown only the
    // word the walk stops on.
    m_editor.setTextCursor(m_cursor);
    m_editor.ensureCursorVisible();
    m_stoppedWord = word;
    m_wordLabel->setText(word);
    // The costly call, made only here.
    const std::vector<std::string> suggestions = SpellChecker::instance()->getSpellChecker()->suggest(m_utf8Word);
    for (const std::string& suggestion : suggestions)
        m_suggestionList->addItem(QString::fromUtf8(suggestion.data(), static_cast<qsizetype>(suggestion.size())));
    m_ignoreButton->setEnabled(true);
    m_ignoreAllButton->setEnabled(true);
    m_addToDictionaryButton->setEnabled(true);
    if (m_suggestionList->count() > 0) {
        m_suggestionList->setCurrentRow(0);
        m_changeButton->setEnabled(true);
        m_changeAllButton->setEnabled(true);
    }
}

void SpellCheckerDialog::replaceWord(const QString& replacement)
{
    // The replacement takes the look of the word it replaces, not that of
    // the character before it.
    QTextCursor first(m_cursor);
    first.setPosition(m_cursor.selectionStart() + 1);
    m_cursor.insertText(replacement, first.charFormat());
}

QString SpellCheckerDialog::currentSuggestion() const
{
    const QListWidgetItem* item = m_suggestionList->currentItem();
    return item != nullptr ? item->text() : QString();
}

void SpellCheckerDialog::ignore()
{
    guarded("ignore", [this] {
        if (!m_stoppedWord.isEmpty())
            checkSpelling();
    });
}

void SpellCheckerDialog::ignoreAll()
{
    guarded("ignoreAll", [this] {
        if (m_stoppedWord.isEmpty())
            return;
        m_ignoreAll.insert(m_stoppedWord);
        checkSpelling();
    });
}

void SpellCheckerDialog::change()
{
    guarded("change", [this] {
        const QString suggestion = currentSuggestion();
        if (m_stoppedWord.isEmpty() || suggestion.isEmpty())
            return;
        replaceWord(suggestion);
        checkSpelling();
    });
}

void SpellCheckerDialog::changeAll()
{
    guarded("changeAll", [this] {
        const QString suggestion = currentSuggestion();
        if (!m_stoppedWord.isEmpty() && !suggestion.isEmpty())
            m_changeAll.insert(m_stoppedWord, suggestion);
    });
    change();
}

void SpellCheckerDialog::addToDictionary()
{
    guarded("addToDictionary", [this] {
        if (m_stoppedWord.isEmpty())
            return;
        SpellChecker::instance()->addDictionaryEntry(
            DictionaryEntry(m_stoppedWord.toUtf8().toStdString(), "", "", DictionaryEntry::DefaultAccess));
        m_ignoreAll.insert(m_stoppedWord);
        checkSpelling();
    });
}
