#pragma once

#include <string>

#include <QString>

#include "networkdialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

// The log-on dialog: user name and password, with the network rows of the
// network dialog shown under "Options". The caller reads the values after an
// accepted exec(); the dialog checks nothing itself.
class LogonDialog : public NetworkDialog {
    Q_OBJECT
public:
    explicit LogonDialog(QWidget* parent = nullptr);
    ~LogonDialog() override;

    // Both trimmed: a password's outer blanks are never part of it.
    QString getUserName() const;
    QString getUserPassword() const;

    void setFocusUserName();
    void setFocusUserPassword();
    void setFocusServerName();
    void clearUserName();
    void clearUserPassword();
    void clear();

public slots:
    virtual void initialize();
    virtual void initializeWindow();
    virtual void initializeLayout();
    virtual void initializeWidgets();

    void toggleShowPassword(int state);
    void optionsStateChanged(int state);
    void forgotUserName(const QString& link);
    void forgotPassword(const QString& link);

private:
    QLabel* m_userNameLabel;
    QLabel* m_userPasswordLabel;
    QLineEdit* m_userNameLineEdit;
    QLineEdit* m_userPasswordLineEdit;
    QCheckBox* m_showPasswordCheckBox;
    QCheckBox* m_optionsCheckBox;
    QLabel* m_forgotUserNameLabel;
    QLabel* m_forgotPasswordLabel;
};

// Whether a server name and port were given; warns on the dialog about the
// first that is missing.
bool ValidNetworkSettings(QWidget* dialog, const std::string& serverName, int serverPort);

// The dialog's server name, or the stored one when the dialog has none.
std::string GetServerName(const NetworkDialog& dialog);

// Asks on parent for the e-mail address of an account to recover, white space
// removed; empty when the user cancelled or the address was refused.
std::string GetUserEmailAddress(QWidget* parent);
