#pragma once

// What the message-list benchmarks' floors build: the rows a message list
// shows, made the plainest way a QTreeWidget allows.

#include <cstdint>
#include <string>

#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <QVariant>

#include "dbtimestamp.h"
#include "itemtype.h"
#include "message3.pb.h"
#include "messagereader.h"
#include "messageviewer.h"

namespace benchsupport {

// How many rows the tree's viewport holds, judged by its first row.
inline int RowsOnScreen(const QTreeWidget& tree)
{
    if (tree.topLevelItemCount() == 0)
        return 0;
    const int height = tree.visualItemRect(tree.topLevelItem(0)).height();
    return height > 0 ? tree.viewport()->height() / height + 1 : 0;
}

inline QString LocalTime(const std::string& stored)
{
    return QString::fromStdString(DbTimestamp(stored).toLocalRfcString(nullptr));
}

// One message row: four texts, icon, both copies of the record, the
// Permissions row and its nine check rows.
inline QTreeWidgetItem* BareMessageRow(const brel::data::Message& message, const QIcon& icon)
{
    static const char* const Texts[] = {"View", "Copy to clipboard", "Export to text file", "Export to PDF file",
                                        "Print", "Search", "Reply", "Reply All", "Forward"};
    static const int Bits[] = {0, 3, 4, 5, 6, 7, 8, 9, 10};
    auto* row = new QTreeWidgetItem();
    row->setText(1, QString::fromStdString(MessageReader(message).senderDisplayNameAlphabetical()));
    row->setText(2, QString::fromStdString(message.message_subject()));
    row->setText(3, LocalTime(message.message_creation_date()));
    row->setText(4, LocalTime(message.message_modification_date()));
    row->setIcon(0, icon);
    const QVariant record = QVariant::fromValue(message);
    row->setData(0, StoredRecordRole, record);
    row->setData(0, EditedRecordRole, record);
    row->setData(0, RowTagRole, 0);
    auto* permissions = new QTreeWidgetItem(row);
    permissions->setText(0, QStringLiteral("Permissions"));
    permissions->setData(0, RowTagRole, 1);
    const std::uint32_t bits = message.message_security_descriptor().permissions();
    for (int i = 0; i < 9; ++i) {
        auto* permission = new QTreeWidgetItem(permissions);
        permission->setText(0, QString::fromLatin1(Texts[i]));
        permission->setData(0, RowTagRole, 2 + i);
        permission->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        permission->setCheckState(0, (bits >> Bits[i]) & 1U ? Qt::Checked : Qt::Unchecked);
    }
    return row;
}

// Adds the rows in one sorted batch, fits the columns, looks up the To
// addressees of the rows on screen, as any list must show them, and paints.
inline void ShowBareRows(QTreeWidget& tree, const QList<QTreeWidgetItem*>& rows)
{
    tree.setSortingEnabled(false);
    tree.addTopLevelItems(rows);
    tree.setSortingEnabled(true);
    for (int column = 0; column < tree.columnCount(); ++column)
        tree.resizeColumnToContents(column);
    QModelIndex index = tree.indexAt(QPoint(1, 1));
    while (index.isValid() && tree.visualRect(index).top() < tree.viewport()->height()) {
        QTreeWidgetItem* row = tree.itemFromIndex(index);
        row->setText(0, FormatUserNames(SelectMessageUsers(row->data(0, StoredRecordRole).value<brel::data::Message>(),
                                                           brel::data::Message::TO, IncludeSessionUser)));
        index = tree.indexBelow(index);
    }
    tree.resizeColumnToContents(0);
    tree.viewport()->repaint();
}

}  // namespace benchsupport
