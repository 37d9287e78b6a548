#pragma once

#include <QStyledItemDelegate>

// Joins a criteria row to its editor: the row's four roles are written from
// the editor on every commit and handed back to a new editor.
class AbstractSearchDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit AbstractSearchDelegate(QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override = 0;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    // Relays the editor's commits, so that the view writes its row.
    QWidget* relayed(QWidget* editor) const;

private:
    // The editor whose row is being written. The view hands each written
    // role straight back; the roles not yet written would then put the
    // row's old values into the editor.
    mutable const QWidget* m_writing = nullptr;
};
