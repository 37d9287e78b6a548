#include "windowsteps.h"

#include <QDialog>
#include <QLineEdit>
#include <QWizard>

#include "demokeys.h"
#include "documentbrowserview.h"
#include "mainpanelistwidget.h"
#include "passcodedialog.h"

namespace windowsteps {

DocumentBrowserView* Browser(harness::WindowHarness& client)
{
    return OpenedOrLatest<DocumentBrowserView>(client, "DocumentBrowser");
}

MainPaneListWidget* MainPane(DocumentBrowserView* browser)
{
    return browser->findChild<MainPaneListWidget*>(QStringLiteral("MainPane"));
}

void GoTo(QWizard& wizard, int id)
{
    while (wizard.currentId() >= 0 && wizard.currentId() < id) {
        const int before = wizard.currentId();
        wizard.next();
        if (wizard.currentId() == before)
            break;
    }
}

std::function<int(QDialog&)> FillIn(std::vector<std::pair<const char*, QString>> fields)
{
    return [fields = std::move(fields)](QDialog& dialog) {
        std::vector<QLineEdit*> edits;
        for (const auto& [name, text] : fields) {
            edits.push_back(dialog.findChild<QLineEdit*>(QString::fromLatin1(name)));
            if (edits.back() == nullptr)
                return static_cast<int>(QDialog::Rejected);
        }
        for (std::size_t i = 0; i < fields.size(); ++i)
            edits[i]->setText(fields[i].second);
        return static_cast<int>(QDialog::Accepted);
    };
}

std::function<int(QDialog&)> AnswerPasscode(bool right)
{
    return [right](QDialog& dialog) {
        auto* passcode = dynamic_cast<PasscodeDialog*>(&dialog);
        if (passcode == nullptr)
            return static_cast<int>(QDialog::Rejected);
        for (const char* digit = right ? testserver::DemoKeyPasscode : "1357"; *digit != '\0'; ++digit)
            passcode->enterPasscodeDigit(*digit);
        // Its Enter key, which takes what was typed.
        passcode->passcode10ButtonClicked(false);
        return passcode->result();
    };
}

}  // namespace windowsteps
