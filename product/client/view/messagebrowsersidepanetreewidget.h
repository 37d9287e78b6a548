#pragma once

#include <optional>

#include "abstractpanetreewidget.h"
#include "message3.pb.h"
#include "messagefolder3.pb.h"
#include "recordmetatypes.h"

// The left pane of the message browser: "Messages", the session user's root
// message folder, with one level of his folders beneath it. A click tells
// the window which messages to list; a message dropped on a folder is asked
// to move there. The pane never talks to the server.
class MessageBrowserSidePaneTreeWidget : public AbstractSidePaneTreeWidget {
    Q_OBJECT

public:
    explicit MessageBrowserSidePaneTreeWidget(QWidget* parent = nullptr);
    ~MessageBrowserSidePaneTreeWidget() override;

    QTreeWidgetItem* rootItem() const { return m_rootItem; }

signals:
    void messagesSelected();
    void messageFolderItemSelected(const brel::data::MessageFolder& messageFolder);
    void newMessage(int messageFolderId);
    void newMessageFolder(int messageFolderParentId);
    void moveMessage(const brel::data::Message& message, int messageFolderId);
    void editMessageFolder(const brel::data::MessageFolder& messageFolder);
    void deleteMessageFolder(const brel::data::MessageFolder& messageFolder);

public slots:
    void hidePane();
    void showPane();
    void resetPane();
    void newMessage();
    void itemClicked(QTreeWidgetItem* item);
    void newMessageFolder();
    void editMessageFolder();
    void deleteMessageFolder();
    void addMessageFolderItem(const brel::data::MessageFolder& messageFolder);
    void updateMessageFolderItem(const brel::data::MessageFolder& messageFolder);
    void removeMessageFolderItem(int messageFolderId);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Whether a drag may hover here: a message, moved, from a message list
    // pane of this program.
    bool acceptsDrag(const QDropEvent& event) const;
    // The selected folder item, when exactly that is selected.
    QTreeWidgetItem* selectedFolderItem() const;
    QTreeWidgetItem* findFolderItem(int messageFolderId) const;

    QTreeWidgetItem* m_rootItem;
};
