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
    QLabel* m_replaceWithLabel;
    QPushButton* m_replaceButton;
    QPushButton* m_replaceAllButton;
    QLineEdit* m_replaceWithEdit;
};
