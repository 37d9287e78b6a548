#pragma once

#include "searchdialog.h"

// Finds, and replaces the current match or every match, in one editor.
class ReplaceDialog : public SearchDialog {
    Q_OBJECT

public:
    ReplaceDialog(QTextEdit& editor, QWidget* parent);

public slots:
    virtual void replace();
    virtual void replaceAll();

protected slots:
    void initializeLayout() override;

private:
    // Replace All as one find and one insertion per match.
    QTextCursor replaceOneByOne(const QString& replacement);
    // Replace All reading each block once, and making one insertion for a
    // run of matches in a block wherever that ends exactly as replacing them
    // one by one would.
    QTextCursor replaceByBlock(const BlockMatcher& matcher, const QString& replacement);

    QLabel* m_replaceWithLabel;
    QPushButton* m_replaceButton;
    QPushButton* m_replaceAllButton;
    QLineEdit* m_replaceWithEdit;
};
