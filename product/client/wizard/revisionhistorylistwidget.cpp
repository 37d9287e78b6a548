/*
 * Reads the single selected revision item: its display text for the local start time, and its
 * user-role data for the server's start value. Any other selection yields an empty string.
 */
#include "revisionhistorylistwidget.h"

RevisionHistoryListWidget::RevisionHistoryListWidget(QWidget* parent)
    : QListWidget(parent)
{
}

QString RevisionHistoryListWidget::revisionDateTime() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.size() == 1 ? selected.front()->data(Qt::DisplayRole).toString() : QString();
}

QString RevisionHistoryListWidget::revisionSysStart() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.size() == 1 ? selected.front()->data(Qt::UserRole).toString() : QString();
}
