#pragma once

#include <optional>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringMatcher>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextDocument>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the find and replace dialogs share: the search options and finding.
// The dialog runs modally over one editor, and gives it back its cursor and
// an unmarked text when it goes away.
class SearchDialog : public QDialog {
    Q_OBJECT

public:
    SearchDialog(QTextEdit& editor, QWidget* parent);
    ~SearchDialog() override;

    QTextDocument::FindFlags getFindFlags() const;

    // Closes the search dialogs still open over editor, which must still be
    // a whole text widget: each gives the editor back its cursor as it goes,
    // and nobody is to hear of a cursor on a view that is going away.
    static void CloseAllOver(QTextEdit& editor);

public slots:
    virtual void textChanged(const QString& text);
    virtual void find();
    virtual void findAll();

protected slots:
    virtual void connectSignals();
    virtual void initializeLayout() = 0;

protected:
    // The whole document, first match first, whatever the direction: a
    // search that starts at the top and runs backward would find nothing.
    QTextCursor findFrom(const QTextCursor& from) const;
    // Finds the find-what text in one block's text at a time, so that a pass
    // over the whole document reads each block once instead of once per
    // match, and finds exactly what findFrom does.
    class BlockMatcher {
    public:
        BlockMatcher(const QString& text, QTextDocument::FindFlags flags);

        // Where the matches in the block's text start, first to last, as
        // findFrom reaches them from the block's start on. Given a
        // replacement, each match counts as replaced before the search goes
        // on from the end of the inserted text, as when every match is
        // replaced; only the character before a later match can differ then,
        // which decides whole words.
        void find(QString block, const QString* replacement, QList<int>& starts) const;

    private:
        QString m_text;
        bool m_caseSensitive;
        bool m_wholeWords;
        QStringMatcher m_matcher;
    };
    // Nothing for a text whose case-blind matching may depend on the
    // characters around a match (one with surrogate pairs): then only
    // findFrom is exact.
    std::optional<BlockMatcher> blockMatcher() const;
    // The find-what text under the chosen case and whole-word options, as
    // it would be found from the start of the cursor's selection.
    bool isMatch(const QTextCursor& cursor) const;
    QTextEdit* editor() const { return m_editor.data(); }

    // The find row and the options below it, as both windows lay them out.
    QLayout* newFindRow();
    // A labelled field with its two buttons beside it.
    static QLayout* NewFieldRow(QLabel& label, QLineEdit& field, QPushButton& first,
                                QPushButton& second);
    void addOptions(QLayout& layout);

    QLabel* m_findWhatLabel;
    QPointer<QTextEdit> m_editor;
    QTextCursor m_savedCursor;
    QTextCursor m_searchCursor;
    QLineEdit* m_findWhatEdit;
    QRadioButton* m_forwardButton;
    QRadioButton* m_backwardButton;
    QRadioButton* m_caseSensitiveButton;
    QRadioButton* m_caseInsensitiveButton;
    QCheckBox* m_wholeWordsCheck;
    QPushButton* m_findButton;
    QPushButton* m_findAllButton;
    QPushButton* m_closeButton;
};
