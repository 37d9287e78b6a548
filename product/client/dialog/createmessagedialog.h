#pragma once

#include <QDialog>

#include "message3.pb.h"

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The subject of a new message and whether it is read-only.
class CreateMessageDialogGeneralTab : public QWidget {
    Q_OBJECT

public:
    CreateMessageDialogGeneralTab(brel::data::Message* message, QWidget* parent = nullptr);

    QLineEdit* subjectLineEdit() const { return m_messageSubjectLineEdit; }
    QCheckBox* readOnlyCheckBox() const { return m_messageReadOnlyCheckBox; }

signals:
    void messageSubjectTextEdited(const QString& text);
    void messageReadOnlyStateChanged(int state);

private:
    brel::data::Message* m_message;
    QLineEdit* m_messageSubjectLineEdit;
    QCheckBox* m_messageReadOnlyCheckBox;
};

// What the addressees may do with the message's content.
class CreateMessageDialogMessageContentPermissionsTab : public QWidget {
    Q_OBJECT

public:
    CreateMessageDialogMessageContentPermissionsTab(brel::data::Message* message, QWidget* parent = nullptr);

    // View, copy, text export, PDF export, print, search.
    QList<QCheckBox*> checkBoxes() const;

public slots:
    void permissionViewMessageContentsStateChanged(int state);
    void permissionCopyMessageContentsToClipboardStateChanged(int state);
    void permissionExportMessageContentsToTextFileStateChanged(int state);
    void permissionExportMessageContentsToPdfFileStateChanged(int state);
    void permissionPrintMessageContentsStateChanged(int state);
    void permissionSearchMessageContentsStateChanged(int state);
    void messageReadOnlyStateChanged(int state);

private:
    brel::data::Message* m_message;
    QCheckBox* m_permissionViewMessageContentsCheckBox;
    QCheckBox* m_permissionCopyMessageContentsToClipboardCheckBox;
    QCheckBox* m_permissionExportMessageContentsToTextFileCheckBox;
    QCheckBox* m_permissionExportMessageContentsToPdfFileCheckBox;
    QCheckBox* m_permissionPrintMessageContentsCheckBox;
    QCheckBox* m_permissionSearchMessageContentsCheckBox;
};

// Whether the addressees may answer and forward the message.
class CreateMessageDialogMessageUserPermissionsTab : public QWidget {
    Q_OBJECT

public:
    CreateMessageDialogMessageUserPermissionsTab(brel::data::Message* message, QWidget* parent = nullptr);

    // Reply, reply to all, forward.
    QList<QCheckBox*> checkBoxes() const;

public slots:
    void permissionReplyStateChanged(int state);
    void permissionReplyToAllStateChanged(int state);
    void permissionForwardToOthersStateChanged(int state);
    void messageReadOnlyStateChanged(int state);

private:
    brel::data::Message* m_message;
    QCheckBox* m_permissionReplyCheckBox;
    QCheckBox* m_permissionReplyAllCheckBox;
    QCheckBox* m_permissionForwardCheckBox;
};

// Starts a new message: the subject and the permissions go straight into
// the caller's record while the user edits; the caller sends it once the
// dialog is accepted. OK stays off while the subject is blank.
class CreateMessageDialog : public QDialog {
    Q_OBJECT

public:
    CreateMessageDialog(brel::data::Message* message, QWidget* parent);

    CreateMessageDialogGeneralTab* generalTab() const { return m_generalTab; }
    CreateMessageDialogMessageContentPermissionsTab* contentTab() const { return m_messageContentPermissionsTab; }
    CreateMessageDialogMessageUserPermissionsTab* userTab() const { return m_messageUserPermissionsTab; }
    QPushButton* okButton() const { return m_okButton; }

public slots:
    void messageSubjectTextEdited(const QString& text);

private:
    brel::data::Message* m_message;
    QTabWidget* m_tabWidget;
    QDialogButtonBox* m_buttonBox;
    CreateMessageDialogGeneralTab* m_generalTab;
    CreateMessageDialogMessageContentPermissionsTab* m_messageContentPermissionsTab;
    CreateMessageDialogMessageUserPermissionsTab* m_messageUserPermissionsTab;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
