#pragma once

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;

namespace utils {

// Lays out a dialog that collects a name and a description: the two labelled
// fields, a separator line and the OK and Cancel buttons.
void BuildCreationDialog(QDialog& dialog, const QString& title, const QString& icon, QLabel* firstLabel,
                         QLabel* secondLabel, QLineEdit* firstEdit, QLineEdit* secondEdit);

// OK only while the name holds something other than blanks: pressed with
// none, it would close the dialog and lose the description typed with it.
void RequireName(QDialog& dialog, QLineEdit* nameEdit);

} // namespace utils
