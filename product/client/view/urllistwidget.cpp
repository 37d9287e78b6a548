/*
 * Lists web addresses, sorted by their text with one item each, and keeps on every item the stored
 * record's address and hash in two custom roles and the description in the status tip. addUrl
 * writes these roles, urlOf reads them back into a Url, and findStoredItem matches on the hash
 * role.
 */
#include "urllistwidget.h"

#include <QByteArray>

UrlListWidget::UrlListWidget(QWidget* parent)
    : QListWidget(parent)
{
    setSortingEnabled(true);
    setAcceptDrops(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QListWidgetItem* UrlListWidget::findStoredItem(const std::string& hash) const
{
    const QByteArray wanted = QByteArray::fromStdString(hash);
    // A linear scan in the current sorted order; the first row whose hash matches is returned.
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(StoredHashRole).toByteArray() == wanted)
            return item(row);
    }
    return nullptr;
}

Url UrlListWidget::urlOf(const QListWidgetItem& item)
{
    Url url(item.text());
    url.setStored(item.data(StoredAddressRole).toByteArray().toStdString(),
                  item.data(StoredHashRole).toByteArray().toStdString());
    url.setDescription(item.data(Qt::StatusTipRole).toString());
    return url;
}

// An address already listed keeps its item and its description.
void UrlListWidget::addUrl(const Url& url)
{
    const QString text = url.toString();
    // Letter case counts, so an address that differs only in case gets its own item.
    if (!findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        return;
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    item->setData(Qt::StatusTipRole, url.getDescription());
    item->setData(StoredAddressRole, QByteArray::fromStdString(url.getStoredAddress()));
    item->setData(StoredHashRole, QByteArray::fromStdString(url.getStoredHash()));
    addItem(item);
}
