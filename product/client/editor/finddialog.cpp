/*
 * Lays out the find-only dialog: the find row inside a sunken frame, then the shared options below
 * it.
 */
#include "finddialog.h"

#include <QFrame>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QTextEdit& editor, QWidget* parent)
    : SearchDialog(editor, parent)
{
    // The layout comes before connectSignals, and the Find button is found by the object name
    // NewButton gave it.
    initializeLayout();
    connectSignals();
    // Enter in the find-what box finds the next match, as in every find box.
    findChild<QPushButton*>(QStringLiteral("find"))->setDefault(true);
}

void FindDialog::initializeLayout()
{
    setWindowTitle(tr("FindDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/magnifying_glass.png")));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(newFindRow());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    addOptions(*layout);
}
