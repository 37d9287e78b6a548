#pragma once

#include <QDialog>

class QButtonGroup;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

// What the message browser lists when "Messages" is chosen: every message
// of the user (0) or only those in the root message folder (1).
class MessageBrowserOptionsDialogGeneralTab : public QWidget {
    Q_OBJECT

public:
    explicit MessageBrowserOptionsDialogGeneralTab(QWidget* parent = nullptr);

    QButtonGroup* buttonGroup() const { return m_buttonGroup; }

private:
    QButtonGroup* m_buttonGroup;
    QRadioButton* m_showAllMessagesRadioButton;
    QRadioButton* m_showMessagesNotAssignedToFoldersRadioButton;
};

// The message browser's one option, kept in the settings store; every open
// browser reads it afresh when "Messages" is chosen.
class MessageBrowserOptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit MessageBrowserOptionsDialog(QWidget* parent);

    // The stored activation mode; 0 when none or not a number is stored.
    static int GetActivationMode();

    MessageBrowserOptionsDialogGeneralTab* generalTab() const { return m_generalTab; }

public slots:
    void saveValues();

private:
    QTabWidget* m_tabWidget;
    QDialogButtonBox* m_buttonBox;
    MessageBrowserOptionsDialogGeneralTab* m_generalTab;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
