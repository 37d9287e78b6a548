/*
 * Helpers for the property wizards. One builds a read-only, unfocusable text view and gives the
 * page a vertical layout holding only it. One sets a wizard's title, icon, 640 by 480 minimum
 * size, modern style and three pages. One escapes a name for rich text.
 */
#include "keypropertypages.h"

#include <QIcon>
#include <QPixmap>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

namespace utils {

QTextEdit* InitializeSentenceView(QWizardPage* page)
{
    auto* view = new QTextEdit(page);
    view->setObjectName(QStringLiteral("sentence"));
    view->setReadOnly(true);
    view->setFocusPolicy(Qt::NoFocus);
    view->setTextInteractionFlags(Qt::NoTextInteraction);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(view);
    return view;
}

void InitializePropertyWizard(QWizard* wizard, const QString& title, const QString& icon,
                              QWizardPage* introduction, QWizardPage* selection, QWizardPage* confirmation)
{
    wizard->setWindowTitle(title);
    wizard->setWindowIcon(QIcon(icon));
    wizard->setMinimumSize(640, 480);
    wizard->setWizardStyle(QWizard::ModernStyle);
    wizard->addPage(introduction);
    wizard->addPage(selection);
    wizard->addPage(confirmation);
}

QString Escaped(const QString& name)
{
    return name.toHtmlEscaped();
}

} // namespace utils
