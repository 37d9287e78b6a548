#pragma once

#include "searchdialog.h"

// Finds the next match, or marks every match, in one editor.
class FindDialog : public SearchDialog {
    Q_OBJECT

public:
    FindDialog(QTextEdit& editor, QWidget* parent);

protected slots:
    void initializeLayout() override;
};
