#pragma once

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include "abstractpanetreewidget.h"
#include "message3.pb.h"
#include "messages3.pb.h"
#include "recordmetatypes.h"

// The right pane of the message browser: the messages of one folder, one
// row each (To, From, Subject, Created, Modified) with a Permissions row of
// nine check rows beneath it. Each row keeps the message as last stored and
// a working copy the author's ticks change; the window saves the rows whose
// copies differ. Received unread messages are bold. A row drags out as
// "brel/proto/Message".
class MessageBrowserMainPaneTreeWidget : public AbstractMainPaneTreeWidget {
    Q_OBJECT

public:
    // What a row is, kept under RowTagRole: the message row, its Permissions
    // row, and the nine permission rows (tag 2 + their order).
    enum RowTag : int { MessageRowTag = 0, PermissionsRowTag = 1, FirstPermissionRowTag = 2, LastPermissionRowTag = 10 };

    explicit MessageBrowserMainPaneTreeWidget(QWidget* parent = nullptr);
    ~MessageBrowserMainPaneTreeWidget() override;

    int messageFolderId() const { return m_messageFolderId; }

    // The message row an item belongs to; null for an item without a tag.
    QTreeWidgetItem* getTopLevelItem(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* getTopLevelItem(QTreeWidgetItem* item) const;
    // The row of a message id, null when none is listed.
    QTreeWidgetItem* findMessageItem(int messageId) const;

    // Whether the ticks of the item's row differ from the stored permissions;
    // the copies go into edited and stored.
    bool isMessageModified(const QTreeWidgetItem* item, brel::data::Message& edited,
                           brel::data::Message& stored) const;
    bool isMessageModified(const QTreeWidgetItem* item) const;
    bool isMessageModified() const;
    // Appends the subject of every modified row, in display order.
    bool isMessageModified(QList<QString>& subjects) const;

    void handleOpenMessage(const brel::data::Message& message);

    // The messages of a select reply as it arrived (the own and the received
    // messages' replies both carry a list of messages).
    void addMessageItems(const google::protobuf::RepeatedPtrField<brel::data::Message>& messages);

signals:
    void editMessage(const brel::data::Message& message);
    void deleteMessage(const brel::data::Message& message);
    void moveMessage(const brel::data::Message& message, int messageFolderId);
    void resetMessageViewerPane();
    // The user moved onto this row with the keys and let go of them: it is
    // to be shown as a click shows it.
    void currentRowChosen(QTreeWidgetItem* item);
    // Enter on this row: it is to be opened as a double click opens it.
    void rowOpened(QTreeWidgetItem* item);

public slots:
    void hidePane();
    void showPane();
    void resetPane(int messageFolderId);
    // The session user's root message folder.
    void resetPane();
    void editMessage();
    void deleteMessage();
    void addMessageItem(const brel::data::Message& message);
    // The messages of one select reply: the new ones are added as one batch,
    // with one sort and one sizing of the columns; listed ones are refreshed.
    void addMessageItems(const brel::data::Messages& messages);
    void updateMessageItem(const brel::data::Message& message);
    // As updateMessageItem, for a save made elsewhere: the ticks this pane
    // has not saved yet stay on the working copy.
    void mergeSavedMessageItem(const brel::data::Message& message);
    void updateMessageItem(QTreeWidgetItem* item, int column = 0);
    void moveMessageItem(const brel::data::Message& message);
    void removeMessageItem(int messageId);
    // The message's addressees changed: the row's To is looked up again the
    // next time it is refreshed or shown.
    void forgetAddressees(int messageId);
    void removeMessageFolderMessageItems(int messageFolderId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void performDrag();

private:
    void refreshMessageItem(const brel::data::Message& message, bool keepTicks);
    QTreeWidgetItem* buildMessageItem(const brel::data::Message& message) const;
    // Sets the texts, icon and both copies of a row from the message.
    void fillMessageItem(QTreeWidgetItem& row, const brel::data::Message& message) const;
    void setPermissionStates(QTreeWidgetItem& row, const brel::data::Message& message);
    // Looks the To addressees up for the rows on screen that have none yet.
    void lookUpShownAddressees();
    void scheduleAddresseeLookUp();
    // Whether it asked the server: not for a row looked up already.
    bool lookUpAddressees(QTreeWidgetItem& row);
    void lookUpAllAddressees();
    void clearRows();
    void resizeColumns();
    // Narrows the text columns so that every column fits the view.
    void fitColumnsToView();
    bool acceptsDrag(const QDropEvent& event) const;

    QPoint m_dragStartPosition;
    int m_messageFolderId = 0;
    // Message id to its row; a row is listed once.
    QHash<int, QTreeWidgetItem*> m_rows;
    // The rows whose To addressees were looked up since built or refreshed.
    QSet<const QTreeWidgetItem*> m_addresseesLookedUp;
    bool m_lookUpScheduled = false;
    // The current row moved under a held key: it is chosen when the key is
    // let go, not on every row passed on the way.
    bool m_choiceHeld = false;
    // The Permissions row's text, then the nine permission rows' texts.
    QStringList m_permissionTexts;
};
