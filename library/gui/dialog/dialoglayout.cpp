#include "dialoglayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QFrame* NewSeparatorLine(QFrame::Shadow shadow)
{
    auto* line = new QFrame();
    line->setFrameStyle(QFrame::HLine | shadow);
    line->setMinimumHeight(10);
    return line;
}

void AddOkCancelFoot(QVBoxLayout& layout, QPushButton* ok, QPushButton* cancel, QFrame::Shadow shadow)
{
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout.addWidget(NewSeparatorLine(shadow));
    layout.addLayout(buttons);
}
