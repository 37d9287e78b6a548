/*
 * Moves a search criterion between a table row's four criterion roles and an AbstractSearchEditor.
 * The editor's commitData is relayed through the delegate's own commitData, so the view calls
 * setModelData. That writes the four roles while m_writing names the editor, then reloads the
 * editor through setEditorData. Subclasses create the editor and pass it through relayed.
 */
#include "abstractsearchdelegate.h"

#include "abstractsearcheditor.h"
#include "searchtableview.h"

AbstractSearchDelegate::AbstractSearchDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void AbstractSearchDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* searchEditor = qobject_cast<AbstractSearchEditor*>(editor);
    // Compared before any role is read, so a hand-back during this editor's own write returns at
    // once.
    if (editor == m_writing)
        return;
    const QVariant subject = index.data(SearchTableView::CriterionSubjectRole);
    const QVariant predicate = index.data(SearchTableView::CriterionPredicateRole);
    const QVariant text = index.data(SearchTableView::CriterionTextRole);
    const QVariant date = index.data(SearchTableView::CriterionDateRole);
    // A row with any role unset leaves the editor as it stands, so all four roles are loaded or
    // none.
    if (searchEditor == nullptr || !subject.isValid() || !predicate.isValid() || !text.isValid() || !date.isValid())
        return;
    // The subject first: it refills the predicates the next call checks.
    searchEditor->setSubject(subject.toInt());
    searchEditor->setPredicate(predicate.toInt());
    searchEditor->setText(text.toString());
    searchEditor->setDate(date.toDate());
}

void AbstractSearchDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* searchEditor = qobject_cast<const AbstractSearchEditor*>(editor);
    if (searchEditor == nullptr)
        return;
    // Saved and restored rather than cleared, so a nested write leaves the outer editor's guard in
    // place when it returns.
    const QWidget* outer = m_writing;
    m_writing = editor;
    model->setData(index, searchEditor->getSubject(), SearchTableView::CriterionSubjectRole);
    model->setData(index, searchEditor->getPredicate(), SearchTableView::CriterionPredicateRole);
    model->setData(index, searchEditor->getText(), SearchTableView::CriterionTextRole);
    model->setData(index, searchEditor->getDate(), SearchTableView::CriterionDateRole);
    m_writing = outer;
    // Handed back once complete, as the view would: the text field then
    // shows the trimmed text it committed.
    setEditorData(editor, index);
}

void AbstractSearchDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                  const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

QWidget* AbstractSearchDelegate::relayed(QWidget* editor) const
{
    // The static_cast assumes an AbstractSearchEditor and does not check it, so passing any other
    // widget is undefined.
    connect(static_cast<AbstractSearchEditor*>(editor), &AbstractSearchEditor::commitData, this,
            &AbstractSearchDelegate::commitData);
    return editor;
}
