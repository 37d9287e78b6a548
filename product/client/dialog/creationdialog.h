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

} // namespace utils
