/*
 * Builds the read-only pane of document keys granted to the user. The constructor hands
 * KeysPaneTreeWidget the header labels, the layout from DocumentKeysLayout and the document-key
 * group display, and addDocumentKey turns each key into one top-level row.
 */
#include "documentkeyspanetreewidget.h"

#include "linguist.h"
#include "recordmetatypes.h"

namespace {

keyrows::Layout DocumentKeysLayout()
{
    keyrows::Layout layout;
    layout.tagRole = KeysPaneTreeWidget::RowTagRole;
    // Column 0 holds the owner name, so key columns start at 1; each index must match the header
    // label order given in the constructor.
    layout.objectNameColumn = 1;
    layout.revisionColumn = 2;
    layout.activeColumn = 3;
    layout.hoursColumn = 4;
    layout.regionColumn = 5;
    layout.durationColumn = 6;
    layout.expirationColumn = 7;
    layout.ownerName = true;
    layout.readOnlyChecks = true;
    layout.labels = keyrows::TranslatedLabels();
    return layout;
}

} // namespace

DocumentKeysPaneTreeWidget::DocumentKeysPaneTreeWidget(QWidget* parent)
    : KeysPaneTreeWidget(parent,
                         {Linguist::tr("Owner"), Linguist::tr("Document"), Linguist::tr("Revision"),
                          Linguist::tr("Active"), Linguist::tr("Hours"), Linguist::tr("Region"),
                          Linguist::tr("Duration"), Linguist::tr("Expiration")},
                         DocumentKeysLayout(), &keyrows::ShowDocumentKeyGroup)
{
    setObjectName(QStringLiteral("DocumentKeysPane"));
}

DocumentKeysPaneTreeWidget::~DocumentKeysPaneTreeWidget() = default;

void DocumentKeysPaneTreeWidget::addDocumentKey(const brel::data::DocumentKey& documentKey)
{
    auto* row = new QTreeWidgetItem();
    // The whole key stays in column 0 under StoredRecordRole, where DocumentKeysView::openDocument
    // reads it back.
    row->setData(0, StoredRecordRole, QVariant::fromValue(documentKey));
    keyrows::Build(documentKey, row, m_layout);
    addTopLevelItem(row);
}
