#pragma once

#include "abstractviewwindow.h"
#include "opcode.h"

class KeysPaneTreeWidget;
class QAction;
class QLabel;
class QTreeWidgetItem;

// What the two windows of keys granted to the user share: the actions, the
// menus and tool bar, a read-only list read straight from the server at
// construction and on Refresh, and the word in the window when it could not
// be read. The list changes at no bus reply.
class GrantedKeysView : public AbstractViewWindow {
    Q_OBJECT

public:
    ~GrantedKeysView() override;

    // True while the window says that its keys could not be read.
    bool keysUnread() const;

signals:
    void resizeColumnsToContents();
    void viewPermissionsToggled(bool view);
    void viewDaysToggled(bool view);
    void viewMonthsToggled(bool view);

public slots:
    void refresh();

protected:
    // Catalogue keys; the derived window marks them for lupdate.
    struct Texts {
        const char* context;      // the window's own texts and tips
        const char* viewContext;  // the View actions' texts
        const char* openKey;      // the open action's key family
        const char* title;
        const char* windowIcon;
        common::Opcode listOpcode;  // the window's own opcode, naming its reading
    };

    GrantedKeysView(const Texts& texts, QWidget* parent);

    // Puts the pane in and finishes the window; the derived constructor calls
    // it once its pane exists, so the first reading reaches the pane.
    void initialize(KeysPaneTreeWidget* pane);

    // Asks the server for the keys and hands each to the pane in reply order;
    // false when they could not be read (nothing sent, no reply, a reply
    // that does not parse).
    virtual bool readKeys() = 0;

    // The key row of the pane's current row; null without one.
    QTreeWidgetItem* currentKeyRow() const;

    QAction* m_openAction;
    QAction* m_refreshAction;
    QAction* m_viewMonthsAction;
    QAction* m_viewDaysAction;
    QAction* m_viewPermissionsAction;
    QAction* m_aboutAction;

private:
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeViewMenu();
    void initializeToolsMenu();
    void initializeStandardToolBar();
    void connectSignals();
    void makeRowsReadOnly();

    const Texts m_texts;
    KeysPaneTreeWidget* m_pane = nullptr;
    QLabel* m_unreadLabel;
};
