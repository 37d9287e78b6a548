/*
 * Builds the server name, port and default time zone widgets, plus OK and Cancel, that subclasses
 * lay out, prefilled from the stored network settings. Widgets are created without parents in the
 * initializer list and all parented to the dialog in the body. The getters read the current values
 * after exec().
 */
#include "networkdialog.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "linguist.h"
#include "network.h"
#include "networksettings.h"
#include "timezonedatabase.h"

NetworkDialog::NetworkDialog(QWidget* parent)
    : QDialog(parent)
    , m_serverNameLabel(new QLabel(tr("ServerName")))
    , m_serverPortLabel(new QLabel(tr("ServerPort")))
    , m_defaultTimeZoneLabel(new QLabel(tr("DefaultTimeZone")))
    , m_serverNameLineEdit(new QLineEdit())
    , m_serverPortSpinBox(new QSpinBox())
    , m_defaultTimeZoneComboBox(new QComboBox())
    , m_okPushButton(new QPushButton(Linguist::tr("Ok")))
    , m_cancelPushButton(new QPushButton(Linguist::tr("Cancel")))
{
    // A subclass that never lays a widget out still must not leak it.
    for (QWidget* widget : {static_cast<QWidget*>(m_serverNameLabel), static_cast<QWidget*>(m_serverPortLabel),
                            static_cast<QWidget*>(m_defaultTimeZoneLabel),
                            static_cast<QWidget*>(m_serverNameLineEdit),
                            static_cast<QWidget*>(m_serverPortSpinBox),
                            static_cast<QWidget*>(m_defaultTimeZoneComboBox),
                            static_cast<QWidget*>(m_okPushButton), static_cast<QWidget*>(m_cancelPushButton)}) {
        widget->setParent(this);
    }

    // The settings are read once; later changes to the stored values do not reach an open dialog.
    const NetworkSettings settings;
    const QString serverName = settings.getServerName();
    const auto serverPort = settings.getServerPort();
    const QString defaultTimeZone = settings.getDefaultTimeZone();

    if (!serverName.isEmpty())
        m_serverNameLineEdit->setText(serverName);

    // The spin box accepts only 1024 to 65535.
    m_serverPortSpinBox->setMinimum(1024);
    m_serverPortSpinBox->setMaximum(65535);
    // The range check comes before the cast, so an oversized unsigned value cannot wrap into a
    // different int. A value outside the range falls back to 1024, and since setValue clamps, a
    // valid stored port below 1024 such as 80 also shows as 1024.
    if (serverPort <= 65535u && network::IsValidPort(static_cast<int>(serverPort)))
        m_serverPortSpinBox->setValue(static_cast<int>(serverPort));
    else
        m_serverPortSpinBox->setValue(1024);

    const TimeZoneDatabase* database = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
    // Stays 0 when no region matches the stored time zone, so the first region is selected.
    int current = 0;
    int index = 0;
    for (const std::string& region : database->getTimeZoneDatabase().region_list()) {
        const QString id = QString::fromStdString(region);
        m_defaultTimeZoneComboBox->addItem(id);
        // If a region appears twice, the last match is selected.
        if (id == defaultTimeZone)
            current = index;
        ++index;
    }
    m_defaultTimeZoneComboBox->setEditable(false);
    m_defaultTimeZoneComboBox->setCurrentIndex(current);

    // OK accepts and Cancel rejects; neither checks or saves the values.
    connect(m_okPushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
}

NetworkDialog::~NetworkDialog() = default;

QString NetworkDialog::getServerName() const
{
    return m_serverNameLineEdit->text().trimmed();
}

int NetworkDialog::getServerPort() const
{
    return m_serverPortSpinBox->value();
}

QString NetworkDialog::getDefaultTimeZone() const
{
    // Empty when the time zone database listed no regions.
    return m_defaultTimeZoneComboBox->currentText();
}
