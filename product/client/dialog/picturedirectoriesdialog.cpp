/*
 * Edits a list of picture directories in a list widget, with Add, Edit and Remove buttons beside
 * it and OK and Cancel below. Add asks for an existing directory. Edit asks for new text and
 * checks that it names a directory. Both refuse a path the list already holds, compared exactly
 * and case-sensitively, so each text appears once. Changes go straight into the list widget, which
 * the caller reaches through getDirectoryListWidget. Cancel only rejects and does not undo changes
 * already made.
 */
#include "picturedirectoriesdialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "linguist.h"
#include "prompter.h"

PictureDirectoriesDialog::PictureDirectoriesDialog(QWidget* parent)
    : QDialog(parent)
    , m_directoryListWidget(new QListWidget(this))
    , m_addButton(new QPushButton(tr("Add"), this))
    , m_editButton(new QPushButton(tr("Edit"), this))
    , m_removeButton(new QPushButton(tr("Remove"), this))
    , m_okButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    setWindowTitle(tr("PictureDirectoriesDialogTitle"));
    // Object names let each widget be found with findChild.
    m_directoryListWidget->setObjectName(QStringLiteral("directories"));
    m_addButton->setObjectName(QStringLiteral("add"));
    m_editButton->setObjectName(QStringLiteral("edit"));
    m_removeButton->setObjectName(QStringLiteral("remove"));
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    m_okButton->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QHBoxLayout(this);
    // The stretch factor 1 gives the list all extra width, and the button column keeps its size.
    layout->addWidget(m_directoryListWidget, 1);
    layout->addLayout(buttons);

    connect(m_addButton, &QPushButton::clicked, this, &PictureDirectoriesDialog::addDirectory);
    connect(m_editButton, &QPushButton::clicked, this, &PictureDirectoriesDialog::editDirectory);
    connect(m_removeButton, &QPushButton::clicked, this, &PictureDirectoriesDialog::removeDirectory);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QListWidget* PictureDirectoriesDialog::getDirectoryListWidget() const
{
    return m_directoryListWidget;
}

QListWidgetItem* PictureDirectoriesDialog::selectedItem() const
{
    const QList<QListWidgetItem*> selected = m_directoryListWidget->selectedItems();
    // Edit and Remove act on exactly one item. With two items selected, both do nothing.
    return selected.size() == 1 ? selected.front() : nullptr;
}

bool PictureDirectoriesDialog::isListed(const QString& directory, const QListWidgetItem* except) const
{
    for (int row = 0; row < m_directoryListWidget->count(); ++row) {
        const QListWidgetItem* item = m_directoryListWidget->item(row);
        // The comparison is case-sensitive, so "/Pics" and "/pics" both stay listed. except skips
        // the item being edited, so keeping its own text is not a clash.
        if (item != except && item->text().compare(directory, Qt::CaseSensitive) == 0)
            return true;
    }
    return false;
}

void PictureDirectoriesDialog::addDirectory()
{
    const QString directory = utils::Prompter::instance().getExistingDirectory(
        this, tr("SelectPictureDirectory"), QStringLiteral("."));
    // An empty result adds nothing. A duplicate is dropped without a word, unlike in
    // editDirectory, which warns.
    if (directory.isEmpty() || isListed(directory))
        return;
    m_directoryListWidget->addItem(directory);
}

void PictureDirectoriesDialog::editDirectory()
{
    QListWidgetItem* item = selectedItem();
    if (item == nullptr)
        return;
    const std::optional<QString> edited = utils::Prompter::instance().getText(
        this, tr("EditDirectoryDialogTitle"), tr("EditDirectoryDialogLabel"), QLineEdit::Normal, item->text());
    // No answer, empty text or unchanged text leave the item as it is.
    if (!edited || edited->isEmpty() || edited->compare(item->text(), Qt::CaseSensitive) == 0)
        return;
    // isDir is false for a path that does not exist and for a plain file.
    if (!QFileInfo(*edited).isDir()) {
        // The name comes from the user: shown as typed, never as markup.
        QMessageBox box(QMessageBox::Warning, tr("DirectoryDoesNotExistDialogTitle"), tr("DirectoryDoesNotExist"),
                        QMessageBox::Ok, this);
        // Plain text here covers only the main text; the informative label is set apart below.
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(*edited);
        // The label is looked up by Qt's internal object name. If it is not found, the label keeps
        // its default format.
        if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
        utils::Prompter::instance().exec(box);
        return;
    }
    // The list holds each directory once: a second entry would only be
    // searched twice, and removing one would seem to leave it in place.
    if (isListed(*edited, item)) {
        utils::Prompter::warning(this, Linguist::tr("Warning"), tr("DirectoryAlreadyListed"));
        return;
    }
    // Only the item's text changes, so its row and selection stay where they were.
    item->setText(*edited);
}

void PictureDirectoriesDialog::removeDirectory()
{
    // A null from selectedItem makes this a no-op. Deleting an item takes it out of the list
    // widget.
    delete selectedItem();
}
