/*
 * Ties the shared keyring pane to the document key record type. Each member passes straight to a
 * KeyringPaneTreeWidget helper, instantiated for brel::data::DocumentKey where the record type
 * matters. The layout tells the shared row code which column holds which property. The owner's
 * ticks travel from itemChanged into keyChanged. The free functions read the stored or the edited
 * copy that a key row keeps on its first column.
 */
#include "documentkeyringpanetreewidget.h"

#include "itemtype.h"
#include "linguist.h"
#include "recordmetatypes.h"

namespace {

keyrows::Layout DocumentKeyringLayout()
{
    keyrows::Layout layout;
    layout.tagRole = KeyringPaneTreeWidget::RowTagRole;
    // These column numbers must match the order of the seven header labels given to the base in
    // the constructor; column 0, the user, takes no entry here.
    layout.activeColumn = 1;
    layout.revisionColumn = 2;
    layout.hoursColumn = 3;
    layout.regionColumn = 4;
    layout.durationColumn = 5;
    layout.expirationColumn = 6;
    layout.labels = keyrows::TranslatedLabels();
    return layout;
}

} // namespace

DocumentKeyringPaneTreeWidget::DocumentKeyringPaneTreeWidget(QWidget* parent)
    : KeyringPaneTreeWidget(parent,
                            {Linguist::tr("User"), Linguist::tr("Active"), Linguist::tr("Revision"),
                             Linguist::tr("Hours"), Linguist::tr("Region"), Linguist::tr("Duration"),
                             Linguist::tr("Expiration")},
                            DocumentKeyringLayout(), &keyrows::ShowDocumentKeyGroup)
{
    setObjectName(QStringLiteral("DocumentKeyringPane"));
    // itemChanged is also emitted when code changes an item, not only when the owner ticks a box,
    // so keyChanged receives both kinds of change.
    connect(this, &QTreeWidget::itemChanged, this, &DocumentKeyringPaneTreeWidget::documentKeyChanged);
}

DocumentKeyringPaneTreeWidget::~DocumentKeyringPaneTreeWidget() = default;

bool DocumentKeyringPaneTreeWidget::isModifiedRow(const QTreeWidgetItem* keyRow) const
{
    // The comparison is made by the base's differs template, instantiated for DocumentKey records.
    return differs<brel::data::DocumentKey>(keyRow);
}

void DocumentKeyringPaneTreeWidget::setEditedDocumentKey(QTreeWidgetItem* keyRow,
                                                         const brel::data::DocumentKey& documentKey)
{
    setEditedKey(keyRow, documentKey);
}

void DocumentKeyringPaneTreeWidget::rebaseDocumentKeys(const std::vector<const brel::data::DocumentKey*>& current)
{
    rebaseKeys(current);
}

void DocumentKeyringPaneTreeWidget::addDocumentKey(const brel::data::DocumentKey& documentKey)
{
    addKey(documentKey);
}

void DocumentKeyringPaneTreeWidget::updateDocumentKey(const brel::data::DocumentKey& documentKey)
{
    updateKey(documentKey);
}

void DocumentKeyringPaneTreeWidget::revertDocumentKey(const brel::data::DocumentKey& documentKeyBase)
{
    // Reverting reuses updateKey with the stored copy, so the row's edited copy becomes the stored
    // one again and the owner's edits are dropped.
    updateKey(documentKeyBase);
}

void DocumentKeyringPaneTreeWidget::deleteDocumentKey(int userId)
{
    deleteKey(userId);
}

void DocumentKeyringPaneTreeWidget::documentKeyChanged(QTreeWidgetItem* item, int column)
{
    keyChanged<brel::data::DocumentKey>(item, column);
}

bool IsDocumentKeyTreeWidgetItem(const QTreeWidgetItem* item)
{
    return IsKeyringKeyRow(item);
}

QTreeWidgetItem* GetDocumentKeyTreeWidgetItem(QTreeWidgetItem* item)
{
    return GetKeyringKeyRow(item);
}

brel::data::DocumentKey GetDocumentKeyBase(QTreeWidgetItem* item)
{
    // Both copies live on column 0 under separate roles; item must not be null, since it is
    // dereferenced.
    return utils::GetItemRecord<brel::data::DocumentKey>(*item, 0, KeyringPaneTreeWidget::StoredRecordRole);
}

brel::data::DocumentKey GetDocumentKey(QTreeWidgetItem* item)
{
    return utils::GetItemRecord<brel::data::DocumentKey>(*item, 0, KeyringPaneTreeWidget::EditedRecordRole);
}
