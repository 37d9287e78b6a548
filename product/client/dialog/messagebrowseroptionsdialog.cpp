/*
 * Builds the message browser's options dialog: one tab holds two exclusive radio buttons for the
 * activation mode, and below it are OK and Cancel buttons. The tab checks its starting button from
 * the settings store. OK runs saveValues, which writes the checked button's id under the same
 * settings key and then closes the dialog. GetActivationMode reads that key without opening the
 * dialog.
 */
#include "messagebrowseroptionsdialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "linguist.h"
#include "settings.h"

namespace {

const QString ActivationModeKey = QStringLiteral("MessageBrowser/Options/ActivationMode");

} // namespace

MessageBrowserOptionsDialogGeneralTab::MessageBrowserOptionsDialogGeneralTab(QWidget* parent)
    : QWidget(parent)
    , m_buttonGroup(new QButtonGroup(this))
    , m_showAllMessagesRadioButton(new QRadioButton(tr("MessagesActivationModeShowAllMessages")))
    , m_showMessagesNotAssignedToFoldersRadioButton(
          new QRadioButton(tr("MessagesActivationModeShowMessagesNotAssignedToFolders")))
{
    // The ids are the values kept in the settings store. saveValues writes checkedId, so these
    // numbers must match what readers of ActivationModeKey expect.
    m_buttonGroup->addButton(m_showAllMessagesRadioButton, 0);
    m_buttonGroup->addButton(m_showMessagesNotAssignedToFoldersRadioButton, 1);
    m_buttonGroup->setExclusive(true);

    auto* box = new QGroupBox(tr("MessagesActivationMode"));
    auto* column = new QVBoxLayout(box);
    column->addWidget(new QLabel(tr("ActivationModeLabel")));
    column->addWidget(m_showAllMessagesRadioButton);
    column->addWidget(m_showMessagesNotAssignedToFoldersRadioButton);
    column->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(box);

    Settings settings;
    bool number = false;
    // The default 0 applies when the key is missing. toInt clears number when the stored text is
    // not an integer.
    const int mode = settings.value(ActivationModeKey, 0).toInt(&number);
    if (number && mode == 1) {
        m_showMessagesNotAssignedToFoldersRadioButton->setChecked(true);
        return;
    }
    // A missing key reads as 0 with no warning. A stored 7 or "abc" warns and shows the first
    // button.
    if (!number || mode != 0)
        qWarning("Activation mode value incorrect; using default value.");
    m_showAllMessagesRadioButton->setChecked(true);
}

MessageBrowserOptionsDialog::MessageBrowserOptionsDialog(QWidget* parent)
    : QDialog(parent)
    , m_tabWidget(new QTabWidget)
    , m_buttonBox(new QDialogButtonBox)
    , m_generalTab(new MessageBrowserOptionsDialogGeneralTab)
    , m_okButton(new QPushButton(Linguist::tr("Ok")))
    , m_cancelButton(new QPushButton(Linguist::tr("Cancel")))
{
    setMinimumSize(640, 240);
    setWindowTitle(tr("MessageBrowserOptionsDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/window_gear.png")));
    m_tabWidget->addTab(m_generalTab, Linguist::tr("GeneralTab"));
    m_buttonBox->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    m_okButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
    layout->addWidget(m_buttonBox);
    // OK goes through saveValues, so the value is stored before accept closes the dialog.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MessageBrowserOptionsDialog::saveValues);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int MessageBrowserOptionsDialog::GetActivationMode()
{
    Settings settings;
    bool number = false;
    const int mode = settings.value(ActivationModeKey, 0).toInt(&number);
    // Any stored integer is returned as it is; only text that is not a number falls back to 0.
    return number ? mode : 0;
}

void MessageBrowserOptionsDialog::saveValues()
{
    Settings settings;
    // The constructor always checks one button and the exclusive group keeps one checked, so the
    // id stored here is 0 or 1.
    settings.setValue(ActivationModeKey, m_generalTab->buttonGroup()->checkedId());
    accept();
}
