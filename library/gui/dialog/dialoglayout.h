#pragma once

#include <QFrame>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The foot most small dialogs share: a separator line above OK on the left
// and Cancel on the right.
void AddOkCancelFoot(QVBoxLayout& layout, QPushButton* ok, QPushButton* cancel,
                     QFrame::Shadow shadow = QFrame::Sunken);

// A horizontal separator line of the given shadow, at least 10 pixels high.
QFrame* NewSeparatorLine(QFrame::Shadow shadow = QFrame::Sunken);

// OK only while the field holds something other than blanks: Enter anywhere
// in the dialog presses OK, and an empty answer would close it for nothing.
void EnableWhileFilled(QPushButton* ok, QLineEdit* field);
