#include "columnwidthdelegate.h"

#include <QSpinBox>

QWidget* ColumnWidthDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QSpinBox(parent);
    editor->setMinimum(20);
    editor->setMaximum(1000);
    connect(editor, &QSpinBox::editingFinished, this, &ColumnWidthDelegate::commitAndCloseEditor);
    return editor;
}

void ColumnWidthDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* spinBox = qobject_cast<QSpinBox*>(editor))
        spinBox->setValue(index.data(Qt::DisplayRole).toString().toInt());
}

void ColumnWidthDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* spinBox = qobject_cast<QSpinBox*>(editor);
    if (spinBox == nullptr)
        return;
    // Digits typed but not yet confirmed count too.
    spinBox->interpretText();
    model->setData(index, spinBox->value(), Qt::EditRole);
}

void ColumnWidthDelegate::commitAndCloseEditor()
{
    auto* editor = qobject_cast<QSpinBox*>(sender());
    if (editor == nullptr)
        return;
    // Closing takes the focus from the spin box, which reports the end of
    // editing once more: by then the editor is no longer the view's.
    disconnect(editor, &QSpinBox::editingFinished, this, &ColumnWidthDelegate::commitAndCloseEditor);
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
