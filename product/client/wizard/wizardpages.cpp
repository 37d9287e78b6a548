/*
 * Prepares a QWizardPage as the final, confirmation page in one call. The text edit it creates is
 * parented to the page and placed in a new vertical layout.
 */
#include "wizardpages.h"

#include <QPixmap>
#include <QString>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

QTextEdit* MakeConfirmationPage(QWizardPage* page, const QString& title, const QString& subTitle)
{
    page->setTitle(title);
    page->setSubTitle(subTitle);
    page->setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/signal_flag_checkered.png")));
    page->setFinalPage(true);
    auto* textEdit = new QTextEdit(page);
    // The object name lets tests and callers find the view with findChild.
    textEdit->setObjectName(QStringLiteral("confirmation"));
    textEdit->setReadOnly(true);
    textEdit->setFocusPolicy(Qt::NoFocus);
    textEdit->setTextInteractionFlags(Qt::NoTextInteraction);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(textEdit);
    return textEdit;
}
