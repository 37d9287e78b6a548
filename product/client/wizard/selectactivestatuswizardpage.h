#pragma once

#include <QWizardPage>

class QCheckBox;
class QGroupBox;

// Whether a new key is active at all (field "active").
class SelectActiveStatusWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit SelectActiveStatusWizardPage(QWidget* parent);

    // Back keeps the user's choice.
    void cleanupPage() override;

public slots:
    void toggleActiveStatus(int state);

private:
    QCheckBox* m_activeStatus;
};

namespace utils {

// Lays out a checkable, unchecked group of day or month boxes as the only
// widget of the page; each box is named after the field it carries.
void InitializeCheckBoxGroup(QWizardPage* page, QGroupBox* group, const QList<QCheckBox*>& boxes,
                             const QStringList& texts, const QStringList& names);

} // namespace utils
