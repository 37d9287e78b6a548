/*
 * Builds the network settings dialog on top of NetworkDialog. The window gets its title, icon and
 * minimum width, and the inherited label and input widgets are placed in a form above an OK/Cancel
 * footer.
 */
#include "networksettingsdialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialoglayout.h"

NetworkSettingsDialog::NetworkSettingsDialog(QWidget* parent)
    : NetworkDialog(parent)
{
    // The qualified calls bind to this class's versions. The top QVBoxLayout is built on this
    // dialog, so it becomes the dialog's own layout.
    NetworkSettingsDialog::initializeWindow();
    NetworkSettingsDialog::initializeLayout();
}

NetworkSettingsDialog::~NetworkSettingsDialog() = default;

void NetworkSettingsDialog::initialize()
{
    initializeWindow();
    initializeLayout();
}

void NetworkSettingsDialog::initializeWindow()
{
    setWindowTitle(tr("NetworkSettingsDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/server_client.png")));
    setMinimumWidth(250);
}

void NetworkSettingsDialog::initializeLayout()
{
    auto* form = new QFormLayout();
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->addRow(m_serverNameLabel, m_serverNameLineEdit);
    form->addRow(m_serverPortLabel, m_serverPortSpinBox);
    form->addRow(m_defaultTimeZoneLabel, m_defaultTimeZoneComboBox);

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOkCancelFoot(*top, m_okPushButton, m_cancelPushButton, QFrame::Raised);
}
