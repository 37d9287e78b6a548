#pragma once

#include <QList>
#include <QWizardPage>

class QCheckBox;
class QListWidgetItem;
class SelectUsersWidget;

// The pages of the two key creation wizards that are not shared with the
// wizards that change one property of a key.

class CreateDocumentKeyIntroductionWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit CreateDocumentKeyIntroductionWizardPage(QWidget* parent);
};

class CreateFolderKeyIntroductionWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit CreateFolderKeyIntroductionWizardPage(QWidget* parent);
};

// Eight check boxes, one per right a document key grants.
class SelectDocumentKeyPermissionsWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit SelectDocumentKeyPermissionsWizardPage(QWidget* parent);

    // An earlier revision cannot be changed: Update and Copy-from-clipboard
    // are unchecked and disabled when the key is pinned to one.
    void initializePage() override;
    // Back may lead to the current revision: both boxes are enabled again,
    // unchecked.
    void cleanupPage() override;

private:
    QCheckBox* m_updateBox;
    QCheckBox* m_pasteBox;
};

class SelectFolderKeyPermissionsWizardPage : public QWizardPage {
    Q_OBJECT

public:
    explicit SelectFolderKeyPermissionsWizardPage(QWidget* parent);

    void cleanupPage() override;
};

// The users who each receive a copy of the new key. Users who hold a key to
// the same document or folder already are not offered.
class SelectKeyUserWizardPage : public QWizardPage {
    Q_OBJECT

public:
    QList<QListWidgetItem*> selectedItems() const;
    bool isComplete() const override;
    void cleanupPage() override;

    // Public so that a caller can preselect users before the wizard runs.
    SelectUsersWidget* m_selectUsersWidget;

public slots:
    void setMode(int mode);

protected:
    SelectKeyUserWizardPage(QWidget* parent, const QString& title, const QString& subTitle);
    // Leaves out the users the holder look-up names, then fills the picker.
    void initializeWidgets(const QList<int>& keyHolders);
};

class SelectDocumentKeyUserWizardPage : public SelectKeyUserWizardPage {
    Q_OBJECT

public:
    // The parent must be the document wizard, holding its document id.
    explicit SelectDocumentKeyUserWizardPage(QWidget* parent);
};

class SelectFolderKeyUserWizardPage : public SelectKeyUserWizardPage {
    Q_OBJECT

public:
    // The parent must be the folder wizard, holding its folder id.
    explicit SelectFolderKeyUserWizardPage(QWidget* parent);
};

// The holders of keys to one document or folder, by user id. A look-up that
// fails or is refused names nobody.
QList<int> DocumentKeyHolders(int documentId);
QList<int> FolderKeyHolders(int folderId);
