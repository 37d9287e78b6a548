#pragma once

#include <QWizardPage>

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// Whether a session opened through the key is limited, and to how long.
class SelectSessionDurationWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit SelectSessionDurationWizardPage(QWidget* parent);

    // Back keeps the user's choices.
    void cleanupPage() override;

public slots:
    void toggleRestrictedDuration(bool state);

private:
    QRadioButton* m_unrestrictedButton;
    QRadioButton* m_restrictedButton;
    QLabel* m_durationLabel;
    QLabel* m_unitsLabel;
    QSpinBox* m_durationSpinBox;
    QComboBox* m_unitsBox;
};
