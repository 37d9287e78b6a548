/*
 * Gives the document and message search tables their criterion editors. Each view puts its own
 * delegate on column 0, and that delegate's createEditor builds the editor of its kind and returns
 * it through the base's relayed. Each view then starts with addRow(0), sizes column 0 to its
 * contents and shows itself.
 */
#include "searchtableviews.h"

#include "documentsearcheditor.h"
#include "messagesearcheditor.h"

DocumentSearchDelegate::DocumentSearchDelegate(QObject* parent) : AbstractSearchDelegate(parent) {}

QWidget* DocumentSearchDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return relayed(new DocumentSearchEditor(parent));
}

MessageSearchDelegate::MessageSearchDelegate(QObject* parent) : AbstractSearchDelegate(parent) {}

QWidget* MessageSearchDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return relayed(new MessageSearchEditor(parent));
}

DocumentSearchTableView::DocumentSearchTableView(QWidget* parent) : SearchTableView(parent)
{
    setItemDelegateForColumn(0, new DocumentSearchDelegate(this));
    addRow(0);
    resizeColumnToContents(0);
    show();
}

MessageSearchTableView::MessageSearchTableView(QWidget* parent) : SearchTableView(parent)
{
    setItemDelegateForColumn(0, new MessageSearchDelegate(this));
    addRow(0);
    resizeColumnToContents(0);
    show();
}
