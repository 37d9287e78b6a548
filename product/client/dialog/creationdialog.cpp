/*
 * Builds the shared layout of the dialogs that ask for a name and a description, and ties their OK
 * button to the name field. BuildCreationDialog creates the buttons and separator as children of
 * the dialog, puts the two labels and edits in a grid above them, and wires OK to accept and
 * Cancel to reject. RequireName then finds that OK button by its object name, so it works only
 * after BuildCreationDialog has run on the same dialog.
 */
#include "creationdialog.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialoglayout.h"
#include "linguist.h"

namespace utils {

void BuildCreationDialog(QDialog& dialog, const QString& title, const QString& icon, QLabel* firstLabel,
                         QLabel* secondLabel, QLineEdit* firstEdit, QLineEdit* secondEdit)
{
    auto* okButton = new QPushButton(Linguist::tr("Ok"), &dialog);
    auto* cancelButton = new QPushButton(Linguist::tr("Cancel"), &dialog);
    // RequireName looks the OK button up by the name "Ok"; renaming it here breaks that lookup.
    okButton->setObjectName(QStringLiteral("Ok"));
    cancelButton->setObjectName(QStringLiteral("Cancel"));
    // As the default button, OK is pressed by Enter, even from inside a line edit.
    okButton->setDefault(true);
    dialog.setWindowTitle(title);
    dialog.setWindowIcon(QIcon(icon));
    dialog.setMinimumWidth(480);
    // With a buddy set, a mnemonic in a label's text moves focus to its edit.
    firstLabel->setBuddy(firstEdit);
    secondLabel->setBuddy(secondEdit);

    auto* line = new QFrame(&dialog);
    line->setFrameStyle(QFrame::HLine | QFrame::Raised);
    line->setMinimumHeight(10);

    auto* grid = new QGridLayout;
    grid->addWidget(firstLabel, 0, 0);
    grid->addWidget(firstEdit, 0, 1);
    grid->addWidget(secondLabel, 1, 0);
    grid->addWidget(secondEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout;
    layout->addLayout(grid);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // Installing the layout reparents every widget in it to the dialog, so the dialog owns the
    // labels and edits it was given.
    dialog.setLayout(layout);

    QObject::connect(okButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
}

void RequireName(QDialog& dialog, QLineEdit* nameEdit)
{
    EnableWhileFilled(dialog.findChild<QPushButton*>(QStringLiteral("Ok")), nameEdit);
}

} // namespace utils
