#pragma once

#include <string>

#include <QDialog>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

// Walks the text of one editor word by word from the start of its document
// and stops at each word the spell checker does not know, with the checker's
// suggestions. Built on the caller's stack for one exec(): it is already
// stopped on the first unknown word (or done) when shown.
class SpellCheckerDialog : public QDialog {
    Q_OBJECT

public:
    SpellCheckerDialog(QTextEdit& editor, QWidget* parent);
    // Teaches the spell checker every word ignored everywhere, so that every
    // editor passes over it until the checker is reset at log-off.
    ~SpellCheckerDialog() override;

    SpellCheckerDialog(const SpellCheckerDialog&) = delete;
    SpellCheckerDialog& operator=(const SpellCheckerDialog&) = delete;

public slots:
    void ignore();
    void ignoreAll();
    void change();
    void changeAll();
    void addToDictionary();

private:
    void checkSpelling();
    // The document positions of the first word that begins at or after the
    // position; false at the end of the document.
    bool findNextWord(int position, int& start, int& end);
    void replaceWord(const QString& replacement);
    void stopAt(const QString& word);
    void setCommandsEnabled(bool enabled);
    QString currentSuggestion() const;
    // Runs a slot's work; nothing it throws leaves the slot.
    template <class Work>
    void guarded(const char* slot, Work&& work);

    QTextEdit& m_editor;
    QTextCursor m_cursor;
    QSet<QString> m_ignoreAll;
    QMap<QString, QString> m_changeAll;
    // The word the walk stopped on, as the word label shows it; empty while
    // the walk is not stopped on a word.
    QString m_stoppedWord;
    QListWidget* m_suggestionList;
    QLabel* m_wordLabel;
    QPushButton* m_ignoreButton;
    QPushButton* m_ignoreAllButton;
    QPushButton* m_changeButton;
    QPushButton* m_changeAllButton;
    QPushButton* m_addToDictionaryButton;
    QPushButton* m_closeButton;

    // The block the walk is in, with its position and text; an edit of the
    // document drops it.
    QTextBlock m_block;
    int m_blockPosition = 0;
    QString m_blockText;
    std::string m_utf8Word;
};
