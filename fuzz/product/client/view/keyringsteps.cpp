// The keyrings' steps of the window-replies target: a document's or a
// folder's keyring opened from the browser's Open Keyring, its boxes ticked,
// saved, saved all and reverted, a key deleted, keys made through the
// creation wizard and one property changed through its wizard, each
// answered from the input.

#include <vector>

#include <QAbstractButton>
#include <QDate>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWizard>

#include "documentbrowserview.h"
#include "itemtype.h"
#include "keyringpanetreewidget.h"
#include "keyringview.h"
#include "mainpanelistwidget.h"
#include "windowsteps.h"

namespace windowsteps {

namespace {

// Opens the keyring of a document (or a folder) of the browser's list
// through the browser's Open Keyring, listing the home folder first when
// the list is empty.
void OpenKeyring(harness::WindowHarness& client, bool folder, unsigned choice)
{
    DocumentBrowserView* browser = Browser(client);
    if (browser == nullptr)
        return;
    MainPaneListWidget* pane = MainPane(browser);
    if (pane->count() == 0)
        browser->openHomeFolder();
    QListWidgetItem* item = folder ? Pick(ItemsWith<brel::data::Folder>(pane, FolderItemRole), choice)
                                   : Pick(ItemsWith<brel::data::Document>(pane, DocumentItemRole), choice);
    if (item == nullptr)
        return;
    pane->setCurrentItem(item);
    if (!client.trigger("OpenItemKeyring", browser))
        pane->openItemKeyring(item);
}

KeyringPaneTreeWidget* Pane(KeyringView* window)
{
    return window->findChild<KeyringPaneTreeWidget*>();
}

QTreeWidgetItem* KeyRow(KeyringView* window, unsigned choice)
{
    const QList<QTreeWidgetItem*> rows = Pane(window)->keyRows();
    return rows.isEmpty() ? nullptr : rows[static_cast<int>(choice % static_cast<unsigned>(rows.size()))];
}

void Reverse(QTreeWidgetItem* item)
{
    // The boxes of a row are in the first column or, for the active days and
    // months, the second.
    const int column = item->data(0, Qt::CheckStateRole).isValid() ? 0 : 1;
    item->setCheckState(column, item->checkState(column) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Reverses one box of a key row: the row's own, or one of a group under it.
void Tick(QTreeWidgetItem* keyRow, unsigned choice)
{
    if (keyRow == nullptr)
        return;
    if (keyRow->childCount() == 0 || (choice & 1U) != 0) {
        Reverse(keyRow);
        return;
    }
    QTreeWidgetItem* group = keyRow->child(static_cast<int>((choice >> 1U) % static_cast<unsigned>(keyRow->childCount())));
    if (group->childCount() == 0)
        return;
    Reverse(group->child(static_cast<int>(choice % static_cast<unsigned>(group->childCount()))));
}

template <class Widget>
Widget* OnPage(QWizard& wizard, const char* name)
{
    return wizard.currentPage() != nullptr ? wizard.currentPage()->findChild<Widget*>(QString::fromLatin1(name))
                                           : nullptr;
}

void Click(QWizard& wizard, const char* button)
{
    if (auto* found = OnPage<QAbstractButton>(wizard, button))
        found->click();
}

// The creation wizard as a user who includes a group of the picker's, adds
// one of its members (or all of them) to the key's users and finishes.
int IncludeAGroup(QWizard& wizard, unsigned choice)
{
    for (int page = 0; page < 20; ++page) {
        auto* groups = OnPage<QListWidget>(wizard, "groups");
        if (groups != nullptr && OnPage<QAbstractButton>(wizard, "include") != nullptr) {
            if (groups->count() > 0)
                groups->item(static_cast<int>(choice % static_cast<unsigned>(groups->count())))->setSelected(true);
            Click(wizard, (choice & 1U) != 0 ? "includeAll" : "include");
            auto* unselected = OnPage<QListWidget>(wizard, "unselectedUsers");
            if (unselected != nullptr && unselected->count() > 0)
                unselected->setCurrentRow(static_cast<int>((choice >> 1U) % static_cast<unsigned>(unselected->count())));
            Click(wizard, (choice & 2U) != 0 ? "addAll" : "add");
            break;
        }
        const int before = wizard.currentId();
        wizard.next();
        if (wizard.currentId() == before)
            break;
    }
    return static_cast<int>(QDialog::Accepted);
}

}  // namespace

void RunKeyrings(harness::WindowHarness& client, unsigned step, unsigned choice)
{
    enum : unsigned {
        OpenDocumentKeyring, OpenFolderKeyring, SelectKey, TickBox, Save, SaveAll, Revert, RevertAll, Delete, New,
        SessionDuration, Revision, Passcode, HoursOrExpiration, ViewToggle, Close
    };
    if (step == OpenDocumentKeyring || step == OpenFolderKeyring) {
        OpenKeyring(client, step == OpenFolderKeyring, choice);
        return;
    }
    KeyringView* window = Latest<KeyringView>(client);
    if (window == nullptr) {
        OpenKeyring(client, (choice & 1U) != 0, choice >> 1U);
        window = Latest<KeyringView>(client);
        if (window == nullptr)
            return;
    }
    utils::ScriptedPrompter& prompter = client.prompter();
    const auto finish = [&prompter](std::vector<std::pair<const char*, QVariant>> fields) {
        prompter.onWizard = [fields = std::move(fields)](QWizard& wizard) {
            for (const auto& [name, value] : fields)
                wizard.setField(QString::fromLatin1(name), value);
            return static_cast<int>(QDialog::Accepted);
        };
    };
    switch (step) {
    case SelectKey:
        if (QTreeWidgetItem* row = KeyRow(window, choice))
            Pane(window)->setCurrentItem(row);
        return;
    case TickBox:
        Tick(KeyRow(window, choice & 3U), choice >> 2U);
        return;
    case Save:
    case SaveAll:
    case Revert:
    case RevertAll: {
        static constexpr const char* Actions[] = {"Save", "SaveAll", "Revert", "RevertAll"};
        client.trigger(Actions[step - Save], window);
        return;
    }
    case Delete:
        if (QTreeWidgetItem* row = KeyRow(window, choice >> 1U))
            Pane(window)->setCurrentItem(row);
        prompter.buttons.push_back((choice & 1U) != 0 ? QMessageBox::Cancel : QMessageBox::Ok);
        client.trigger("Delete", window);
        return;
    case New:
        prompter.onWizard = [choice](QWizard& wizard) { return IncludeAGroup(wizard, choice); };
        client.trigger("New", window);
        return;
    case SessionDuration:
        finish({{"restrictedDuration", (choice & 1U) != 0}, {"durationSpinBox", static_cast<int>(choice)},
                {"durationComboBox", static_cast<int>(choice >> 2U) % 3}});
        client.trigger("SetSessionDuration", window);
        return;
    case Revision:
        // Only the document keyring has it: the server lists the document's
        // revisions, and one of them is chosen.
        prompter.onWizard = [choice](QWizard& wizard) {
            wizard.next();
            if (auto* previous = wizard.findChild<QRadioButton*>(QStringLiteral("previousRevision")))
                previous->setChecked((choice & 1U) != 0);
            auto* list = wizard.findChild<QListWidget*>(QStringLiteral("revisions"));
            if (list != nullptr && list->count() > 0)
                list->setCurrentRow(static_cast<int>((choice >> 1U) % static_cast<unsigned>(list->count())));
            wizard.next();
            return static_cast<int>(QDialog::Accepted);
        };
        client.trigger("SetRevision", window);
        return;
    case Passcode:
        prompter.onWizard = [choice](QWizard& wizard) {
            const bool none = (choice & 1U) != 0;
            if (auto* button = wizard.findChild<QRadioButton*>(QString::fromLatin1(none ? "noPasscode" : "passcode")))
                button->setChecked(true);
            if (!none) {
                wizard.setField(QStringLiteral("passcodeIsValid"), true);
                wizard.setField(QStringLiteral("passcode"), QStringLiteral("4711"));
            }
            return static_cast<int>(QDialog::Accepted);
        };
        client.trigger("SetPasscode", window);
        return;
    case HoursOrExpiration:
        if ((choice & 1U) != 0) {
            finish({{"expirationDateCalendar", QDate(2027, 6, 10)}});
            client.trigger("SetExpirationDate", window);
        } else {
            finish({});
            client.trigger("SetActiveHours", window);
        }
        return;
    case ViewToggle: {
        static constexpr const char* Toggles[] = {"ViewMonths", "ViewDays", "ViewPermissions"};
        client.trigger(Toggles[choice % 3], window);
        return;
    }
    default:
        CloseAnswering(client, *window, choice);
        return;
    }
}

}  // namespace windowsteps
