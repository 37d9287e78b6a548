/*
 * Declares the page of twelve month check boxes inside one checkable group whose toggle checks or
 * unchecks them all.
 */
#pragma once

#include <QList>
#include <QWizardPage>

class QCheckBox;
class QGroupBox;

class SelectActiveMonthsWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit SelectActiveMonthsWizardPage(QWidget* parent);

    // Back keeps the user's choices.
    void cleanupPage() override;

public slots:
    void toggleCheckBoxes(bool state);

private:
    QGroupBox* m_group;
    QList<QCheckBox*> m_boxes;
};
