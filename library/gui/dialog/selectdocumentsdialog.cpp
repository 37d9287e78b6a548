/*
 * Wraps SelectDocumentsWidget in a dialog with OK, Cancel and Reset, and forwards setup calls and
 * results to the widget. Reset reloads the widget through init, and the widget's setMode signal
 * decides whether OK is enabled.
 */
#include "selectdocumentsdialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "pickerdialoglayout.h"
#include "selectdocumentswidget.h"

SelectDocumentsDialog::SelectDocumentsDialog(QWidget* parent)
    : QDialog(parent)
    , m_widget(new SelectDocumentsWidget(this))
    , m_buttons(picker::MakeButtonBox(this))
{
    setWindowTitle(tr("SelectDocumentsDialogWindowTitle"));
    picker::LayOutDialog(*this, m_widget->getLayout(), m_buttons,
                         QStringLiteral(":icons/32x32/documents_empty.png"));
    connect(m_widget, &SelectDocumentsWidget::setMode, this, &SelectDocumentsDialog::setMode);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, m_widget,
            &SelectDocumentsWidget::init);
    // The widget emitted its first mode in its own constructor, before this connection existed, so
    // OK is disabled here to start with.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
}

void SelectDocumentsDialog::setUserId(int userId)
{
    m_widget->setUserId(userId);
}

void SelectDocumentsDialog::addDocument(const brel::data::Document& document)
{
    m_widget->addDocument(document);
}

void SelectDocumentsDialog::addExcludedDocument(int documentId)
{
    m_widget->addExcludedDocument(documentId);
}

brel::data::Documents SelectDocumentsDialog::selectedDocuments() const
{
    return m_widget->selectedDocuments();
}

void SelectDocumentsDialog::init()
{
    m_widget->init();
}

void SelectDocumentsDialog::setMode(int mode)
{
    // Only the two selected-list states matter here; every other mode leaves OK as it is.
    if (mode == m_widget->modeNoSelectedDocuments)
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    else if (mode == m_widget->modeSelectedDocumentsAvailable)
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
}
