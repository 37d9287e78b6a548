#pragma once

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The session user's options: the two notification choices, the e-mail
// address and whether multi-factor authentication is on, as the server
// holds them. The address changes here, once the code the server e-mailed
// is typed back; multi-factor authentication changes in the dialog only
// through its code too, and reaches the server when the caller saves.
class UserOptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit UserOptionsDialog(QWidget* parent = nullptr);
    ~UserOptionsDialog() override;

    bool isDocumentSharedNotificationEnabled() const;
    bool isMessageReceivedNotificationEnabled() const;
    bool isMultiFactorAuthenticationEnabled() const;

public slots:
    void setUserEmailAddress();
    void enableMultiFactorAuthentication();
    void disableMultiFactorAuthentication();
    void accepted();
    void rejected();

private:
    void initializeWidgets();
    QGridLayout* getLayout();
    void showMultiFactorState(bool enabled);
    // Runs one switch of multi-factor authentication to the target state.
    void switchMultiFactorAuthentication(bool enable);
    // Asks for the code the server e-mailed; true when the typed one matches.
    bool confirmCode(const std::string& code, const QString& title, const QString& label,
                     const QString& mismatch);
    void warnNoCode();

    QCheckBox* m_documentSharedCheckBox;
    QCheckBox* m_messageReceivedCheckBox;
    QCheckBox* m_multiFactorCheckBox;
    QLineEdit* m_emailAddressLineEdit;
    QPushButton* m_setEmailAddressButton;
    QPushButton* m_multiFactorButton;
    QDialogButtonBox* m_buttonBox;
    // Says that the options could not be read; shown only then.
    QLabel* m_notReadLabel;
    bool m_multiFactorEnabled = false;
};
