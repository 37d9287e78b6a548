/*
 * Asks whether a session is unrestricted or limited, and shows a duration spin box and a units
 * combo box only for the limited choice. All state lives in the widgets and is exposed through the
 * wizard fields restrictedDuration, durationSpinBox and durationComboBox. The restricted button's
 * toggled signal drives visibility through toggleRestrictedDuration.
 */
#include "selectsessiondurationwizardpage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWizard>

SelectSessionDurationWizardPage::SelectSessionDurationWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_unrestrictedButton(new QRadioButton(this))
    , m_restrictedButton(new QRadioButton(this))
    , m_durationLabel(new QLabel(this))
    , m_unitsLabel(new QLabel(this))
    , m_durationSpinBox(new QSpinBox(this))
    , m_unitsBox(new QComboBox(this))
{
    setTitle(tr("SelectSessionDurationWizardPageTitle"));
    setSubTitle(tr("SelectSessionDurationWizardPageSubTitle"));
    setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/stopwatch.png")));
    m_unrestrictedButton->setObjectName(QStringLiteral("unrestrictedDuration"));
    m_restrictedButton->setObjectName(QStringLiteral("restrictedDuration"));
    m_durationSpinBox->setObjectName(QStringLiteral("durationSpinBox"));
    m_unitsBox->setObjectName(QStringLiteral("durationComboBox"));

    m_unrestrictedButton->setText(tr("UnrestrictedDuration"));
    m_restrictedButton->setText(tr("RestrictedDuration"));
    // With Unrestricted checked, the restrictedDuration field starts false.
    m_unrestrictedButton->setChecked(true);
    registerField(QStringLiteral("restrictedDuration"), m_restrictedButton);
    m_durationLabel->setText(tr("Duration"));
    m_unitsLabel->setText(tr("Units"));
    m_durationLabel->setBuddy(m_durationSpinBox);
    m_unitsLabel->setBuddy(m_unitsBox);
    // The bound is the same for both units. For example, 28800 in Minutes is 480 hours, while
    // 28800 is also accepted in Hours.
    m_durationSpinBox->setRange(1, 28800);
    m_durationSpinBox->setValue(60);
    registerField(QStringLiteral("durationSpinBox"), m_durationSpinBox);
    m_unitsBox->addItem(tr("Minutes"));
    m_unitsBox->addItem(tr("Hours"));
    m_unitsBox->setCurrentIndex(0);
    // The combo box's default property is its current index, so this field reads 0 for Minutes and
    // 1 for Hours.
    registerField(QStringLiteral("durationComboBox"), m_unitsBox);
    // No toggled signal has reached the slot yet, since it is connected below, so the inputs are
    // hidden by hand to match the unrestricted default.
    toggleRestrictedDuration(false);

    auto* form = new QFormLayout;
    form->addRow(m_durationLabel, m_durationSpinBox);
    form->addRow(m_unitsLabel, m_unitsBox);
    auto* row = new QHBoxLayout;
    row->addLayout(form);
    row->addStretch();
    auto* separator = new QLabel(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Raised);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_unrestrictedButton);
    layout->addWidget(m_restrictedButton);
    layout->addWidget(separator);
    layout->addLayout(row);
    layout->addStretch();
    connect(m_restrictedButton, &QRadioButton::toggled, this,
            &SelectSessionDurationWizardPage::toggleRestrictedDuration);
}

void SelectSessionDurationWizardPage::cleanupPage() {}

void SelectSessionDurationWizardPage::toggleRestrictedDuration(bool state)
{
    // Only visibility changes: hidden inputs keep their values, so the duration fields still
    // report the last entries while Unrestricted is checked.
    m_durationLabel->setVisible(state);
    m_unitsLabel->setVisible(state);
    m_durationSpinBox->setVisible(state);
    m_unitsBox->setVisible(state);
}
