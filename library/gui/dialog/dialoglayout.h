#pragma once

#include <QFrame>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The foot most small dialogs share: a separator line above OK on the left
// and Cancel on the right.
void AddOkCancelFoot(QVBoxLayout& layout, QPushButton* ok, QPushButton* cancel,
                     QFrame::Shadow shadow = QFrame::Sunken);

// A horizontal separator line of the given shadow, at least 10 pixels high.
QFrame* NewSeparatorLine(QFrame::Shadow shadow = QFrame::Sunken);
