/*
 * Supplies the shared parts of picker dialogs: a button box owned by the dialog, and the dialog's
 * vertical arrangement of picker layout, separator line and buttons.
 */
#include "pickerdialoglayout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace picker {

QDialogButtonBox* MakeButtonBox(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    buttons->button(QDialogButtonBox::Reset)->setObjectName(QStringLiteral("reset"));
    return buttons;
}

void LayOutDialog(QDialog& dialog, QLayout* pickerLayout, QDialogButtonBox* buttons, const QString& icon)
{
    dialog.setWindowIcon(QIcon(icon));
    dialog.setMinimumSize(800, 600);
    auto* line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumHeight(10);
    // Built on the dialog, this layout becomes the dialog's layout and takes in pickerLayout. The
    // line's minimum height of 10 sets the gap above the buttons.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(pickerLayout);
    layout->addWidget(line);
    layout->addWidget(buttons);
}

} // namespace picker
