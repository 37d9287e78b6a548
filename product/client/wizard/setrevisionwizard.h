/*
 * Declares the revision wizard and the two pages it defines itself. The introduction and
 * confirmation pages each keep copies of the target and user names and a text view for their
 * sentence. The wizard keeps typed pointers to all three pages, which it creates with itself as
 * parent. Forward declarations stand in for the page and text classes, so including this header
 * pulls in no page code.
 */
#pragma once

#include <string>

#include <QString>
#include <QWizard>
#include <QWizardPage>

class QTextEdit;
class SelectRevisionWizardPage;
class SetRevisionWizard;

class SetRevisionIntroductionWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetRevisionIntroductionWizardPage(const QString& targetName, const QString& userDisplayName, QWidget* parent);

private:
    QString m_targetName;
    QString m_userDisplayName;
    QTextEdit* m_text;
};

class SetRevisionConfirmationWizardPage : public QWizardPage {
    Q_OBJECT

public:
    SetRevisionConfirmationWizardPage(const QString& targetName, const QString& userDisplayName, SetRevisionWizard* parent);

    void initializePage() override;
    // Back leaves every field as it is.
    void cleanupPage() override;
    bool isComplete() const override;

private:
    QString m_targetName;
    QString m_userDisplayName;
    QTextEdit* m_text;
};

// Changes one property of an existing key; the caller reads the result
// through the accessors once the wizard was accepted.
class SetRevisionWizard : public QWizard {
    Q_OBJECT

public:
    // documentId is passed on only to the selection page. The wizard keeps no copy of it.
    SetRevisionWizard(const QString& targetName, const QString& userDisplayName, QWidget* parent, int documentId);

    // Reads the wizard field of the same name, which is meaningful once the wizard was accepted.
    bool currentRevision() const;
    std::string revisionDateTime() const;
    std::string revisionSysStart() const;

private:
    QString m_targetName;
    QString m_userDisplayName;
    SetRevisionIntroductionWizardPage* m_introductionPage;
    SelectRevisionWizardPage* m_selectionPage;
    SetRevisionConfirmationWizardPage* m_confirmationPage;
};
