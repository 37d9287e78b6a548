#pragma once

#include <string>

#include <QListWidget>

#include "url.h"

// The web addresses of a document, sorted by their text, each once. An item
// keeps the address text and hash of its stored record, which name it on
// the server, and its description as status tip.
class UrlListWidget : public QListWidget {
    Q_OBJECT

public:
    enum Roles { StoredAddressRole = Qt::UserRole + 1, StoredHashRole };

    explicit UrlListWidget(QWidget* parent = nullptr);

    // The item whose stored record has this hash; null when none has.
    QListWidgetItem* findStoredItem(const std::string& hash) const;
    // The address of an item with its stored text, hash and description.
    static Url urlOf(const QListWidgetItem& item);

public slots:
    void addUrl(const Url& url);
};
