#pragma once

class QString;
class QTextEdit;
class QWizardPage;

// Makes page the last page of its wizard, with its title, subtitle and the
// chequered flag, and fills it with a read-only text that takes no focus; the
// text is returned for the page to write its summary into.
QTextEdit* MakeConfirmationPage(QWizardPage* page, const QString& title, const QString& subTitle);
