/*
 * Declares two pairs of delegate and table view, one pair for document searches and one for
 * message searches. Each table view sets its own delegate on its first column, so the two tables
 * differ only in which criterion editor a row opens.
 */
#pragma once

#include "abstractsearchdelegate.h"
#include "searchtableview.h"

// The criteria tables of the document and message searches, each row
// showing the criterion editor of its kind.

class DocumentSearchDelegate : public AbstractSearchDelegate {
    Q_OBJECT

public:
    explicit DocumentSearchDelegate(QObject* parent);

    // The option and index are ignored, so every cell of the column gets the same kind of editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

class MessageSearchDelegate : public AbstractSearchDelegate {
    Q_OBJECT

public:
    explicit MessageSearchDelegate(QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

class DocumentSearchTableView : public SearchTableView {
    Q_OBJECT

public:
    explicit DocumentSearchTableView(QWidget* parent);
};

class MessageSearchTableView : public SearchTableView {
    Q_OBJECT

public:
    explicit MessageSearchTableView(QWidget* parent);
};
