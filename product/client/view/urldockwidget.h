#pragma once

#include <string>

#include <QDockWidget>

#include "url.h"

class QLabel;
class QListWidgetItem;
class QToolButton;
class UrlListWidget;

// The web addresses of a document with the description of the one clicked
// and the buttons that open, add, describe and remove them. The dock only
// asks: what it asks for reaches the list when the server has done it.
class UrlDockWidget : public QDockWidget {
    Q_OBJECT

public:
    enum Buttons { AllButtons = 0, LoadButton, AddButton, EditButton, RemoveButton, CloseButton };

    explicit UrlDockWidget(QWidget* parent = nullptr);

    UrlListWidget* list() const { return m_list; }

    // A reader may list, read and open; only the list, the label and the
    // load button then work, and nothing may be dropped.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setButtonEnabled(Buttons button, bool enabled);
    void setButtonVisible(Buttons button, bool visible);

    // What the server has done: the item of the stored record named by the
    // hash takes the description, or leaves the list.
    void describeStoredUrl(const std::string& hash, const QString& description);
    void removeStoredUrl(const std::string& hash);

signals:
    void loadUrl(const Url& url);
    void addUrl(const Url& url);
    void editUrl(const Url& url);
    void newUrl(const Url& url);
    void removeUrl(QListWidgetItem* item);

public slots:
    void loadUrl();
    void addUrl();
    void editUrl();
    void removeUrl();
    void urlClicked(QListWidgetItem* item);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QListWidgetItem* selectedItem() const;
    QToolButton* makeButton(const char* name, const char* icon, const QString& toolTip);
    template <class Change>
    void forButtons(Buttons button, const char* warning, Change change);

    UrlListWidget* m_list;
    QLabel* m_label;
    QToolButton* m_loadButton;
    QToolButton* m_addButton;
    QToolButton* m_editButton;
    QToolButton* m_removeButton;
    QToolButton* m_closeButton;
    bool m_readOnly = false;
};
