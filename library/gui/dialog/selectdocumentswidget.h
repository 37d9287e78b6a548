#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include <QIcon>
#include <QList>
#include <QWidget>

#include "dbid.h"
#include "document3.pb.h"
#include "documents3.pb.h"
#include "folder3.pb.h"
#include "pickerlist.h"

class Mode;
class QHBoxLayout;
class QLabel;
class QLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// Picks a set of the session user's documents by browsing his folders from
// home, with back, home and forward; fetches folders and documents itself,
// one blocking round trip each. The host installs getLayout() and follows
// setMode.
class SelectDocumentsWidget : public QWidget {
    Q_OBJECT

public:
    explicit SelectDocumentsWidget(QWidget* parent);

    QLayout* getLayout() const;
    void setUserId(int userId);
    // False when the folder's subfolders could not be fetched.
    bool selectFolder(int folderId);

    void addDocument(const brel::data::Document& document);
    void addExcludedDocument(int documentId);
    brel::data::Documents selectedDocuments() const;
    QList<QListWidgetItem*> selectedItems() const;
    void clear();

    // False, adding nothing, when the documents could not be fetched.
    bool includeFolder(const brel::data::Folder& folder);
    void includeDocument(const brel::data::Document& document);
    bool isDocumentIncluded(const brel::data::Document& document) const;
    bool isDocumentAdded(const brel::data::Document& document) const;

    int modeNoFolder;
    int modeNoSubfolders;
    int modeSubfolders;
    int modeNoFolderSelected;
    int modeFoldersSelected;
    int modeFoldersIncluded;
    int modeAllFoldersIncluded;
    int modeNoUnselectedDocuments;
    int modeUnselectedDocumentsAvailable;
    int modeNoUnselectedDocumentSelected;
    int modeUnselectedDocumentsSelected;
    int modeNoSelectedDocuments;
    int modeSelectedDocumentsAvailable;
    int modeNoSelectedDocumentSelected;
    int modeSelectedDocumentsSelected;

signals:
    void setMode(int mode);

public slots:
    void undoSelectFolder();
    void selectHomeFolder();
    void redoSelectFolder();
    void foldersListWidgetItemSelectionChanged();
    void unselectedDocumentsListWidgetItemSelectionChanged();
    void selectedDocumentsListWidgetItemSelectionChanged();
    void include();
    void includeAll();
    void add();
    void addAll();
    void remove();
    void removeAll();
    void init();
    void folderItemDoubleClicked(QListWidgetItem* item);
    virtual void enterMode(int mode);
    virtual void leaveMode(int mode);

private:
    void initializeModes();
    void initializeWidgets();
    void initializeLayout();
    QListWidgetItem* makeDocumentItem(const brel::data::Document& document) const;
    void warnNotLoaded(const QStringList& folders);

    Mode* m_mode;
    QListWidget* m_foldersList;
    QPushButton* m_includeButton;
    QToolButton* m_backButton;
    QToolButton* m_homeButton;
    QToolButton* m_forwardButton;
    QPushButton* m_includeAllButton;
    QLabel* m_unselectedCaption;
    QListWidget* m_unselectedList;
    QPushButton* m_addButton;
    QPushButton* m_addAllButton;
    QLabel* m_selectedCaption;
    QListWidget* m_selectedList;
    QPushButton* m_removeButton;
    QPushButton* m_removeAllButton;
    QHBoxLayout* m_topLayout;
    DbId m_userId;
    // Each exclusion once, sent in the order the host gave them.
    std::unordered_set<std::int32_t> m_excludedDocuments;
    std::vector<std::int32_t> m_excludedDocumentOrder;
    std::vector<std::int32_t> m_folderHistory;
    std::vector<std::int32_t> m_forwardList;

    PickerList m_unselected;
    PickerList m_selected;
    QIcon m_documentIcon;
};
