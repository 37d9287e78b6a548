#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLayout;

namespace picker {

// OK, Cancel and Reset, each named after its role for the tests.
QDialogButtonBox* MakeButtonBox(QDialog* dialog);

// A picker dialog's arrangement: the widget's layout, a sunken line and the
// buttons, at no less than 800 by 600 with the given window icon.
void LayOutDialog(QDialog& dialog, QLayout* pickerLayout, QDialogButtonBox* buttons, const QString& icon);

} // namespace picker
