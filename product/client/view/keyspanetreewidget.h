#pragma once

#include <QStringList>

#include "abstractpanetreewidget.h"
#include "keyrows.h"

// What the two panes of keys granted to the user share: read-only key rows,
// unsorted, whose columns fit their contents once per batch of keys and once
// per View toggle. Fitting after every row instead made filling and toggling
// grow with the square of the keys.
class KeysPaneTreeWidget : public AbstractPaneTreeWidget {
    Q_OBJECT

public:
    // Where a granted key row keeps the key as read and its row tags.
    static constexpr int StoredRecordRole = Qt::UserRole;
    static constexpr int RowTagRole = Qt::UserRole + 1;

    using ShowGroup = void (*)(QTreeWidget&, keyrows::Group, bool, keyrows::Layout const&);

    KeysPaneTreeWidget(QWidget* parent, const QStringList& headers, const keyrows::Layout& layout,
                       ShowGroup showGroup);
    ~KeysPaneTreeWidget() override;

public slots:
    void resizeColumnsToContents();
    void viewPermissionsToggled(bool view);
    void viewDaysToggled(bool view);
    void viewMonthsToggled(bool view);

protected:
    const keyrows::Layout m_layout;

private:
    void toggle(keyrows::Group group, bool view);
    void fitAfterRowToggled();

    ShowGroup m_showGroup;
    bool m_toggling = false;
};
