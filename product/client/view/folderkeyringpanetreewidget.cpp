/*
 * Adapts the generic KeyringPaneTreeWidget to folder keys. The constructor passes the header
 * labels, a column layout and the folder-key group display. Each slot forwards to the base's
 * matching key operation with FolderKey as the record type. A key row keeps the stored key under
 * StoredRecordRole and the owner's working copy under EditedRecordRole in column 0, which the free
 * functions at the end read back.
 */
#include "folderkeyringpanetreewidget.h"

#include "itemtype.h"
#include "linguist.h"
#include "recordmetatypes.h"

namespace {

keyrows::Layout FolderKeyringLayout()
{
    keyrows::Layout layout;
    layout.tagRole = KeyringPaneTreeWidget::RowTagRole;
    // Column 0 is the user, so key columns start at 1 and follow the header label order. ownerName
    // and readOnlyChecks keep their defaults here, while the granted-keys panes set both.
    layout.activeColumn = 1;
    layout.hoursColumn = 2;
    layout.regionColumn = 3;
    layout.durationColumn = 4;
    layout.expirationColumn = 5;
    layout.labels = keyrows::TranslatedLabels();
    return layout;
}

} // namespace

FolderKeyringPaneTreeWidget::FolderKeyringPaneTreeWidget(QWidget* parent)
    : KeyringPaneTreeWidget(parent,
                            {Linguist::tr("User"), Linguist::tr("Active"), Linguist::tr("Hours"),
                             Linguist::tr("Region"), Linguist::tr("Duration"), Linguist::tr("Expiration")},
                            FolderKeyringLayout(), &keyrows::ShowFolderKeyGroup)
{
    setObjectName(QStringLiteral("FolderKeyringPane"));
    // Connected in the constructor, so changes to every row added later reach folderKeyChanged.
    connect(this, &QTreeWidget::itemChanged, this, &FolderKeyringPaneTreeWidget::folderKeyChanged);
}

FolderKeyringPaneTreeWidget::~FolderKeyringPaneTreeWidget() = default;

bool FolderKeyringPaneTreeWidget::isModifiedRow(const QTreeWidgetItem* keyRow) const
{
    return differs<brel::data::FolderKey>(keyRow);
}

void FolderKeyringPaneTreeWidget::setEditedFolderKey(QTreeWidgetItem* keyRow,
                                                         const brel::data::FolderKey& folderKey)
{
    setEditedKey(keyRow, folderKey);
}

void FolderKeyringPaneTreeWidget::rebaseFolderKeys(const std::vector<const brel::data::FolderKey*>& current)
{
    rebaseKeys(current);
}

void FolderKeyringPaneTreeWidget::addFolderKey(const brel::data::FolderKey& folderKey)
{
    addKey(folderKey);
}

void FolderKeyringPaneTreeWidget::updateFolderKey(const brel::data::FolderKey& folderKey)
{
    updateKey(folderKey);
}

void FolderKeyringPaneTreeWidget::revertFolderKey(const brel::data::FolderKey& folderKeyBase)
{
    // A revert is an update with the stored base key, so the row's edited copy becomes the stored
    // one again.
    updateKey(folderKeyBase);
}

void FolderKeyringPaneTreeWidget::deleteFolderKey(int userId)
{
    deleteKey(userId);
}

void FolderKeyringPaneTreeWidget::folderKeyChanged(QTreeWidgetItem* item, int column)
{
    keyChanged<brel::data::FolderKey>(item, column);
}

bool IsFolderKeyTreeWidgetItem(const QTreeWidgetItem* item)
{
    return IsKeyringKeyRow(item);
}

QTreeWidgetItem* GetFolderKeyTreeWidgetItem(QTreeWidgetItem* item)
{
    return GetKeyringKeyRow(item);
}

brel::data::FolderKey GetFolderKeyBase(QTreeWidgetItem* item)
{
    // Both accessors read column 0 of the row they are given: the base copy here, the working copy
    // below.
    return utils::GetItemRecord<brel::data::FolderKey>(*item, 0, KeyringPaneTreeWidget::StoredRecordRole);
}

brel::data::FolderKey GetFolderKey(QTreeWidgetItem* item)
{
    return utils::GetItemRecord<brel::data::FolderKey>(*item, 0, KeyringPaneTreeWidget::EditedRecordRole);
}
