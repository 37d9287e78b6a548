#pragma once

#include <string>

#include <QList>
#include <QString>
#include <QWizard>
#include <QWizardPage>

#include "dbid.h"
#include "document3.pb.h"
#include "folder3.pb.h"
#include "recordmetatypes.h"

class QDateTime;
class QDateTimeEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class QToolButton;

// Brings back a document the logged-on user deleted: the user lists the
// documents deleted within a time range, picks one of their revisions and
// the folder that takes it back, and confirms. The caller sends the restore
// request with the result once the wizard is accepted.
class RestoreDocumentWizard : public QWizard {
    Q_OBJECT
    Q_PROPERTY(brel::data::Document document READ getDocument WRITE setDocument)
    Q_PROPERTY(int documentFolderId READ getDocumentFolderIdValue WRITE setDocumentFolderIdValue)
    Q_PROPERTY(QString documentFolderName READ getDocumentFolderName WRITE setDocumentFolderName)
public:
    // The item data role under which a table row and a revision item carry
    // their revision.
    static constexpr int RestoreDocumentRole = 1000;

    explicit RestoreDocumentWizard(QWidget* parent);

    brel::data::Document getDocument() const { return m_document; }
    void setDocument(const brel::data::Document& document) { m_document = document; }
    DbId getDocumentFolderId() const { return m_documentFolderId; }
    void setDocumentFolderId(DbId folderId);
    QString getDocumentFolderName() const { return m_documentFolderName; }
    void setDocumentFolderName(const QString& name);

    // The folder of that id; an empty folder when there is none or the
    // exchange failed.
    static brel::data::Folder GetFolder(int folderId);
    // Whether the folder holds a live document of that name (byte for byte).
    static bool IsFolderParentOfDocumentName(int folderId, const std::string& name);
    static bool IsFolderParentOfDocument(int folderId, int documentId);
    // The logged-on user's home folder; 0 when the session holds none.
    static int HomeFolderId();

private:
    int getDocumentFolderIdValue() const { return static_cast<int>(m_documentFolderId); }
    void setDocumentFolderIdValue(int folderId) { setDocumentFolderId(DbId(folderId)); }

    brel::data::Document m_document;
    DbId m_documentFolderId;
    QString m_documentFolderName;
};

class RestoreDocumentIntroductionWizardPage : public QWizardPage {
    Q_OBJECT
public:
    explicit RestoreDocumentIntroductionWizardPage(QWidget* parent);
};

class RestoreDocumentSelectDocumentWizardPage : public QWizardPage {
    Q_OBJECT
public:
    explicit RestoreDocumentSelectDocumentWizardPage(QWidget* parent);

    void initializePage() override;
    bool validatePage() override;
    bool isComplete() const override;
    int nextId() const override;

public slots:
    void revisionsListWidgetItemDoubleClicked(QListWidgetItem* item);
    void fromDateTimeChanged(const QDateTime& dateTime);
    void toDateTimeChanged(const QDateTime& dateTime);
    void documentsTableWidgetItemClicked(QTableWidgetItem* tableWidgetItem);

private:
    void rangeChanged();
    void fillTable(const google::protobuf::RepeatedPtrField<brel::data::Document>& documents);
    void refuse(const QString& text);

    QDateTimeEdit* m_fromDateTimeEdit;
    QDateTimeEdit* m_toDateTimeEdit;
    QTableWidget* m_documentsTableWidget;
    QListWidget* m_revisionsListWidget;
    QRadioButton* m_originalFolderRadioButton;
    QRadioButton* m_selectedFolderRadioButton;
    // Set while one editor's handler moves the other, so that one change of
    // the range runs one search.
    bool m_adjustingRange = false;
    // The original folder of the document last clicked, looked up once then:
    // an empty name stands for the home folder.
    bool m_originalFolderExists = false;
    brel::data::Folder m_originalFolder;
};

class RestoreDocumentSelectFolderWizardPage : public QWizardPage {
    Q_OBJECT
public:
    explicit RestoreDocumentSelectFolderWizardPage(QWidget* parent);

    void initializePage() override;
    bool validatePage() override;
    bool isComplete() const override;

public slots:
    void folderItemClicked(QListWidgetItem* item);
    void folderItemDoubleClicked(QListWidgetItem* item);
    void undoSelectFolder();
    void selectHomeFolder();
    void redoSelectFolder();

private:
    void selectFolder(int folderId);
    bool isHomeFolderSelected() const;
    void initializeWindow();
    void initializeLayout();

    QListWidget* m_folderListWidget;
    QToolButton* m_backToolButton;
    QToolButton* m_homeToolButton;
    QToolButton* m_forwardToolButton;
    QList<int> m_path;
    QList<int> m_forward;
};

class RestoreDocumentConfirmationWizardPage : public QWizardPage {
    Q_OBJECT
public:
    explicit RestoreDocumentConfirmationWizardPage(QWidget* parent);

    void initializePage() override;
    bool validatePage() override;

private:
    QTextEdit* m_textEdit;
};
