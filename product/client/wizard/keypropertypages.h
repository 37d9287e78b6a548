#pragma once

#include <QString>

class QTextEdit;
class QWizard;
class QWizardPage;

// What the five wizards that change one property of a key share.
namespace utils {

// The page's only widget: a text the user reads but cannot edit or focus.
QTextEdit* InitializeSentenceView(QWizardPage* page);

// Title, icon, size and style of a property wizard, and its three pages in
// the order introduction, selection, confirmation.
void InitializePropertyWizard(QWizard* wizard, const QString& title, const QString& icon,
                              QWizardPage* introduction, QWizardPage* selection, QWizardPage* confirmation);

// Names other users chose, made safe to stand in a rich-text sentence.
QString Escaped(const QString& name);

} // namespace utils
