/*
 * Finds the windows a step acts on and builds the answers the prompter gives the dialogs it opens:
 * each answer gets the dialog, acts on its widgets as a user would, and returns the code the
 * dialog is taken to end with. A dialog of the wrong kind or without its fields gets Rejected.
 */
#include "windowsteps.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWizard>

#include "demokeys.h"
#include "documentbrowserview.h"
#include "mainpanelistwidget.h"
#include "passcodedialog.h"
#include "selectusersdialog.h"

namespace windowsteps {

// Triggers the console's "DocumentBrowser" command only when no browser is open; null if that
// command makes none.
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
    // Stops at the page id, at the wizard's end (id -1), or when next() leaves the page unchanged,
    // as a page that refuses its input does; without that check the loop would never end.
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
        // Every field is looked up before any text is set, so a dialog missing one is rejected
        // untouched.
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

void CloseAnswering(harness::WindowHarness& client, QWidget& window, unsigned choice)
{
    static constexpr QMessageBox::StandardButton Answers[] = {QMessageBox::Save, QMessageBox::Discard,
                                                              QMessageBox::Cancel};
    // Queued before the close, so the question about unsaved work finds its answer waiting; choice
    // 4 gives 4 % 3 = 1, Discard.
    client.prompter().buttons.push_back(Answers[choice % 3]);
    window.close();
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
        // The dialog's own result after Enter, so a wrong passcode yields whatever the keypad
        // decided.
        return passcode->result();
    };
}

std::function<int(QDialog&)> PickUsers(unsigned row)
{
    return [row](QDialog& dialog) {
        if (qobject_cast<SelectUsersDialog*>(&dialog) == nullptr)
            return static_cast<int>(QDialog::Rejected);
        if (auto* source = dialog.findChild<QAbstractButton*>(
                QString::fromLatin1((row & 1U) != 0 ? "userGroups" : "homeGroups")))
            source->click();
        if (auto* includeAll = dialog.findChild<QAbstractButton*>(QStringLiteral("includeAll")))
            includeAll->click();
        auto* unselected = dialog.findChild<QListWidget*>(QStringLiteral("unselectedUsers"));
        if (unselected != nullptr && unselected->count() > 0) {
            // For row 5, bit 0 chose the user groups and 5 >> 1 = 2; with three users listed, row
            // 2 is picked.
            const int picked = static_cast<int>((row >> 1U) % static_cast<unsigned>(unselected->count()));
            unselected->setCurrentRow(picked);
            if (auto* add = dialog.findChild<QAbstractButton*>(QStringLiteral("add")))
                add->click();
        }
        return static_cast<int>(QDialog::Accepted);
    };
}

}  // namespace windowsteps
