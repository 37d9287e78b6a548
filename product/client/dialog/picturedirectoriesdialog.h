#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// Keeps the list of directories searched for the pictures that documents
// name. It only edits the list its caller filled; the caller stores it.
class PictureDirectoriesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PictureDirectoriesDialog(QWidget* parent = nullptr);

    QListWidget* getDirectoryListWidget() const;

public slots:
    void addDirectory();
    void editDirectory();
    void removeDirectory();

private:
    // The one selected item, or null when none or several are selected.
    QListWidgetItem* selectedItem() const;
    // Whether an item other than except already bears exactly this text.
    bool isListed(const QString& directory, const QListWidgetItem* except = nullptr) const;

    QListWidget* m_directoryListWidget;
    QPushButton* m_addButton;
    QPushButton* m_editButton;
    QPushButton* m_removeButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
