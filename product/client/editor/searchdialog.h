#pragma once

#include <QDialog>
#include <QPointer>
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
