/*
 * Shows read-only key rows in a tree and keeps its columns fitted to their contents. The View
 * toggles open or close one kind of group through the function the pane supplies. toggle raises
 * m_toggling around that call, so fitAfterRowToggled skips the expand and collapse notices the
 * call sets off. The columns are then fitted once, after the call returns.
 */
#include "keyspanetreewidget.h"

#include <QHeaderView>

KeysPaneTreeWidget::KeysPaneTreeWidget(QWidget* parent, const QStringList& headers, const keyrows::Layout& layout,
                                       ShowGroup showGroup)
    : AbstractPaneTreeWidget(parent)
    , m_layout(layout)
    , m_showGroup(showGroup)
{
    setHeaderLabels(headers);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    connect(this, &QTreeWidget::itemExpanded, this, &KeysPaneTreeWidget::fitAfterRowToggled);
    connect(this, &QTreeWidget::itemCollapsed, this, &KeysPaneTreeWidget::fitAfterRowToggled);
}

KeysPaneTreeWidget::~KeysPaneTreeWidget() = default;

void KeysPaneTreeWidget::resizeColumnsToContents()
{
    for (int column = 0; column < columnCount(); ++column)
        resizeColumnToContents(column);
}

void KeysPaneTreeWidget::viewPermissionsToggled(bool view)
{
    toggle(keyrows::Group::Permissions, view);
}

void KeysPaneTreeWidget::viewDaysToggled(bool view)
{
    toggle(keyrows::Group::Days, view);
}

void KeysPaneTreeWidget::viewMonthsToggled(bool view)
{
    toggle(keyrows::Group::Months, view);
}

// Each View slot comes here. The pane's function does the opening and closing, and this method
// does the single fit afterwards.
void KeysPaneTreeWidget::toggle(keyrows::Group group, bool view)
{
    // Raised only for the length of the call. Notices that arrive while it is up do not each refit
    // the columns.
    m_toggling = true;
    m_showGroup(*this, group, view, m_layout);
    m_toggling = false;
    resizeColumnsToContents();
}

void KeysPaneTreeWidget::fitAfterRowToggled()
{
    // A row the user opens or closes by hand fits the columns at once; the
    // rows a View toggle opens fit them once, after the last.
    if (!m_toggling)
        resizeColumnsToContents();
}
