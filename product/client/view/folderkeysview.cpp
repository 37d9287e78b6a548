/*
 * Shows the folder keys other users granted to the user held in the Registry, and opens the chosen
 * key's folder. The base window drives each reading: its refresh calls readKeys, which asks the
 * server by that user's id and emits addFolderKey once per key. The pane appends a row per key
 * before the base fits the columns. openFolder reads the key back from the selected row's stored
 * record and hands it to FolderKeyOpener.
 */
#include "folderkeysview.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>

#include "directrequest.h"
#include "folderkeyopener.h"
#include "folderkeyspanetreewidget.h"
#include "itemtype.h"
#include "recordmetatypes.h"
#include "registry.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"

namespace {

// The window's own catalogue keys, looked up by the shared frame.
[[maybe_unused]] constexpr const char* CatalogueKeys[] = {
    QT_TRANSLATE_NOOP("FolderKeysView", "OpenFolder"),
    QT_TRANSLATE_NOOP("FolderKeysView", "OpenFolderStatusTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "OpenFolderToolTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "RefreshStatusTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "RefreshToolTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "ViewMonths"),
    QT_TRANSLATE_NOOP("FolderKeysView", "ViewMonthsStatusTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "ViewMonthsToolTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "ViewDays"),
    QT_TRANSLATE_NOOP("FolderKeysView", "ViewDaysStatusTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "ViewDaysToolTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "ViewPermissions"),
    QT_TRANSLATE_NOOP("FolderKeysView", "ViewPermissionsStatusTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "ViewPermissionsToolTip"),
    QT_TRANSLATE_NOOP("FolderKeysView", "FolderKeysViewTitle"),
    QT_TRANSLATE_NOOP("FolderKeysView", "KeysCouldNotBeRead"),
};

} // namespace

FolderKeysView::FolderKeysView(QWidget* parent)
    : GrantedKeysView({"FolderKeysView", "FolderKeysView", "OpenFolder", "FolderKeysViewTitle",
                       ":icons/32x32/folder_document_lock.png", common::NewFolderKeys},
                      parent)
    , m_folderKeysPaneTreeWidget(new FolderKeysPaneTreeWidget(this))
{
    connect(m_openAction, &QAction::triggered, this, &FolderKeysView::openFolder);
    // Connected before initialize, because initialize ends in the first refresh; without this, the
    // first reading would emit keys that reach no pane.
    connect(this, &FolderKeysView::addFolderKey, m_folderKeysPaneTreeWidget, &FolderKeysPaneTreeWidget::addFolderKey);
    initialize(m_folderKeysPaneTreeWidget);
}

FolderKeysView::~FolderKeysView() = default;

bool FolderKeysView::readKeys()
{
    brel::data::SelectFolderKeyRequest request;
    request.set_folder_key_user_id(ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id());
    brel::data::SelectFolderKeyReply reply;
    // Whatever keys a reply that parses carries are shown, whatever it says.
    if (utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectFolderKey, common::NewFolderKeys, request,
                                                          reply)
            .failed())
        return false;
    // Keys go out in reply order. An empty reply still returns true with no rows, so the window
    // shows an empty list rather than the unread notice.
    for (const brel::data::FolderKey& key : reply.folder_key())
        emit addFolderKey(key);
    return true;
}

void FolderKeysView::openFolder()
{
    runAtBusEdge(common::NewDocumentBrowser, [this] {
        // A child row, such as a Permissions line, resolves to its key row, so opening works from
        // anywhere under a key. With no current row, nothing opens.
        const QTreeWidgetItem* row = currentKeyRow();
        if (row == nullptr)
            return;
        const auto key = utils::GetItemRecord<brel::data::FolderKey>(*row, 0, KeysPaneTreeWidget::StoredRecordRole);
        FolderKeyOpener(key).open(this);
    });
}
