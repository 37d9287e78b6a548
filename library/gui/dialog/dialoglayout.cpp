/*
 * Builds the pieces small dialogs share: a separator, an OK/Cancel row below it, and an OK button
 * that follows a field's content.
 */
#include "dialoglayout.h"

#include <QHBoxLayout>
#include <QLineEdit>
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
    // The separator is made without a parent; adding it to the layout reparents it to the layout's
    // widget.
    layout.addWidget(NewSeparatorLine(shadow));
    layout.addLayout(buttons);
}

void EnableWhileFilled(QPushButton* ok, QLineEdit* field)
{
    const auto follow = [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); };
    // Runs once at the start, so OK already reflects any text in the field before the first
    // change.
    follow(field->text());
    QObject::connect(field, &QLineEdit::textChanged, ok, follow);
}
