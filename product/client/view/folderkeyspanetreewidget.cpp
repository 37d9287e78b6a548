/*
 * Builds the read-only pane of folder keys granted to the user. The constructor passes the header
 * labels, the layout from FolderKeysLayout and the folder-key group display to KeysPaneTreeWidget,
 * and addFolderKey adds one top-level row per key.
 */
#include "folderkeyspanetreewidget.h"

#include "linguist.h"
#include "recordmetatypes.h"

namespace {

keyrows::Layout FolderKeysLayout()
{
    keyrows::Layout layout;
    layout.tagRole = KeysPaneTreeWidget::RowTagRole;
    // Column 0 holds the owner name and there is no revision column, so Active sits at 2, where
    // the document pane has it at 3.
    layout.objectNameColumn = 1;
    layout.activeColumn = 2;
    layout.hoursColumn = 3;
    layout.regionColumn = 4;
    layout.durationColumn = 5;
    layout.expirationColumn = 6;
    layout.ownerName = true;
    layout.readOnlyChecks = true;
    layout.labels = keyrows::TranslatedLabels();
    return layout;
}

} // namespace

FolderKeysPaneTreeWidget::FolderKeysPaneTreeWidget(QWidget* parent)
    : KeysPaneTreeWidget(parent,
                         {Linguist::tr("Owner"), Linguist::tr("Folder"), Linguist::tr("Active"),
                          Linguist::tr("Hours"), Linguist::tr("Region"), Linguist::tr("Duration"),
                          Linguist::tr("Expiration")},
                         FolderKeysLayout(), &keyrows::ShowFolderKeyGroup)
{
    setObjectName(QStringLiteral("FolderKeysPane"));
}

FolderKeysPaneTreeWidget::~FolderKeysPaneTreeWidget() = default;

void FolderKeysPaneTreeWidget::addFolderKey(const brel::data::FolderKey& folderKey)
{
    auto* row = new QTreeWidgetItem();
    // The whole key is kept in column 0 under StoredRecordRole before Build fills the visible
    // cells.
    row->setData(0, StoredRecordRole, QVariant::fromValue(folderKey));
    keyrows::Build(folderKey, row, m_layout);
    addTopLevelItem(row);
}
