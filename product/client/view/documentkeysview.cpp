/*
 * Runs the "My Document Keyring" window. readKeys asks the server for the keys whose user id is
 * the signed-in user's and emits addDocumentKey for each. The constructor wired that signal to the
 * pane, so each key becomes a row. The open action takes the key stored in the current row and
 * hands it to DocumentKeyOpener.
 */
#include "documentkeysview.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>

#include "directrequest.h"
#include "documentkeyopener.h"
#include "documentkeyspanetreewidget.h"
#include "itemtype.h"
#include "recordmetatypes.h"
#include "registry.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"

namespace {

// The window's own catalogue keys, looked up by the shared frame.
[[maybe_unused]] constexpr const char* CatalogueKeys[] = {
    QT_TRANSLATE_NOOP("DocumentKeysView", "OpenDocument"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "OpenDocumentStatusTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "OpenDocumentToolTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "RefreshStatusTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "RefreshToolTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "ViewMonthsStatusTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "ViewMonthsToolTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "ViewDaysStatusTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "ViewDaysToolTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "ViewPermissionsStatusTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "ViewPermissionsToolTip"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "DocumentKeysViewTitle"),
    QT_TRANSLATE_NOOP("DocumentKeysView", "KeysCouldNotBeRead"),
};

} // namespace

DocumentKeysView::DocumentKeysView(QWidget* parent)
    : GrantedKeysView({"DocumentKeysView", "Linguist", "OpenDocument", "DocumentKeysViewTitle",
                       ":icons/32x32/document_text_lock.png", common::NewDocumentKeys},
                      parent)
    , m_documentKeysPaneTreeWidget(new DocumentKeysPaneTreeWidget(this))
{
    connect(m_openAction, &QAction::triggered, this, &DocumentKeysView::openDocument);
    // The pane receives keys only through this connection, because readKeys emits each key instead
    // of calling the pane.
    connect(this, &DocumentKeysView::addDocumentKey, m_documentKeysPaneTreeWidget,
            &DocumentKeysPaneTreeWidget::addDocumentKey);
    initialize(m_documentKeysPaneTreeWidget);
}

DocumentKeysView::~DocumentKeysView() = default;

bool DocumentKeysView::readKeys()
{
    brel::data::SelectDocumentKeyRequest request;
    // The user id comes from the Registry singleton's current user.
    request.set_document_key_user_id(ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id());
    brel::data::SelectDocumentKeyReply reply;
    // Whatever keys a reply that parses carries are shown, whatever it says.
    if (utils::SendDirectly<common::ReplyRule::BodyOnly>(common::SelectDocumentKey, common::NewDocumentKeys, request,
                                                          reply)
            .failed())
        return false;
    for (const brel::data::DocumentKey& key : reply.document_key())
        emit addDocumentKey(key);
    return true;
}

void DocumentKeysView::openDocument()
{
    // The lookup runs inside runAtBusEdge with the SelectDocumentKey code; with no current row
    // nothing opens.
    runAtBusEdge(common::SelectDocumentKey, [this] {
        const QTreeWidgetItem* row = currentKeyRow();
        if (row == nullptr)
            return;
        const auto key =
            utils::GetItemRecord<brel::data::DocumentKey>(*row, 0, KeysPaneTreeWidget::StoredRecordRole);
        DocumentKeyOpener(key).open(this);
    });
}
