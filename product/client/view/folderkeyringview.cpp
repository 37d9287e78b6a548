/*
 * Runs the keyring window of one folder's keys by filling in the KeyringView hooks. readKeys
 * fetches the folder's keys and rebases the pane on them. The create wizard and the update and
 * delete actions serialize requests and pass them to sendRequest. applyReply handles each reply by
 * its major opcode and emits the signal that changes the pane's matching row. Changes whose key
 * names a different folder id are ignored.
 */
#include "folderkeyringview.h"

#include <QAction>

#include "createfolderkeywizard.h"
#include "directrequest.h"
#include "deletefolderkeyrequest3.pb.h"
#include "folderkeyringpanetreewidget.h"
#include "insertfolderkeyreply3.pb.h"
#include "insertfolderkeyrequest3.pb.h"
#include "keyinserts.h"
#include "prompter.h"
#include "recordmetatypes.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "updatefolderkeyreply3.pb.h"
#include "updatefolderkeyrequest3.pb.h"

namespace {

// Nothing reads the array; the QT_TRANSLATE_NOOP entries put the title and delete-confirmation
// keys, the same strings handed to KeyringView below, into the FolderKeyringView translation
// context.
[[maybe_unused]] constexpr const char* CatalogueKeys[] = {
    QT_TRANSLATE_NOOP("FolderKeyringView", "FolderKeyringTitle"),
    QT_TRANSLATE_NOOP("FolderKeyringView", "DeleteFolderKeyConfirmationWindowTitle"),
    QT_TRANSLATE_NOOP("FolderKeyringView", "DeleteFolderKeyConfirmation"),
};

} // namespace

FolderKeyringView::FolderKeyringView(int folderId, const QString& folderName, QWidget* parent)
    : KeyringView({"FolderKeyringView", "FolderKeyringTitle", "DeleteFolderKeyConfirmationWindowTitle",
                   "DeleteFolderKeyConfirmation", common::InsertFolderKey, common::UpdateFolderKey,
                   common::DeleteFolderKey},
                  folderName, parent)
    , m_folderId(folderId)
    , m_folderKeyringPaneTreeWidget(new FolderKeyringPaneTreeWidget(this))
{
    // The base is handed the pane first, then the four key signals are connected to it.
    initialize(m_folderKeyringPaneTreeWidget);
    initializeFolderKeyringPaneTreeWidget();
}

FolderKeyringView::~FolderKeyringView() = default;

void FolderKeyringView::initializeFolderKeyringPaneTreeWidget()
{
    FolderKeyringPaneTreeWidget* pane = m_folderKeyringPaneTreeWidget;
    connect(this, &FolderKeyringView::addFolderKey, pane, &FolderKeyringPaneTreeWidget::addFolderKey);
    connect(this, &FolderKeyringView::updateFolderKey, pane, &FolderKeyringPaneTreeWidget::updateFolderKey);
    connect(this, &FolderKeyringView::revertFolderKey, pane, &FolderKeyringPaneTreeWidget::revertFolderKey);
    connect(this, &FolderKeyringView::deleteFolderKey, pane, &FolderKeyringPaneTreeWidget::deleteFolderKey);
}

void FolderKeyringView::runCreateWizard()
{
    // The wizard gets this folder's id and name. Any inserts it produced go out through
    // sendRequest after exec returns.
    CreateFolderKeyWizard wizard(m_folderId, m_keyedName, this);
    utils::Prompter::instance().exec(wizard);
    keycreation::SendFolderKeyInserts(
        wizard, [this](common::Opcode major, common::Opcode minor, const std::string& request) {
            sendRequest(major, minor, request);
        });
}

void FolderKeyringView::sendUpdate(QTreeWidgetItem* keyRow)
{
    brel::data::UpdateFolderKeyRequest request;
    *request.mutable_folder_key() = GetFolderKey(keyRow);
    std::string text;
    // If serialization fails, nothing is sent.
    if (request.SerializeToString(&text))
        sendRequest(common::UpdateFolderKey, common::DefaultOpcode, text);
}

void FolderKeyringView::sendDelete(QTreeWidgetItem* keyRow)
{
    const brel::data::FolderKey key = GetFolderKey(keyRow);
    brel::data::DeleteFolderKeyRequest request;
    // A delete identifies the key only by folder id and user id, both read from the edited copy.
    request.set_folder_key_folder_id(keyring::ObjectId(key));
    request.set_folder_key_user_id(keyring::UserId(key));
    std::string text;
    if (request.SerializeToString(&text))
        sendRequest(common::DeleteFolderKey, common::DefaultOpcode, text);
}

void FolderKeyringView::emitRevert(QTreeWidgetItem* keyRow)
{
    // The stored base goes out through revertFolderKey, which the pane applies as an update,
    // dropping the edits.
    emit revertFolderKey(GetFolderKeyBase(keyRow));
}

QString FolderKeyringView::userDisplayName(QTreeWidgetItem* keyRow) const
{
    return keyring::UserDisplayName(GetFolderKey(keyRow));
}

int FolderKeyringView::userId(QTreeWidgetItem* keyRow) const
{
    return keyring::UserId(GetFolderKey(keyRow));
}

common::ReplyOutcome FolderKeyringView::readKeys()
{
    brel::data::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(m_folderId);
    brel::data::SelectFolderKeyReply reply;
    const common::ReplyJudgement judgement =
        utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectFolderKey, request, reply);
    if (judgement.succeeded())
        m_folderKeyringPaneTreeWidget->rebaseFolderKeys(
            keyring::OwnKeys<brel::data::FolderKey>(reply.folder_key(), m_folderId));
    return judgement.outcome;
}

void FolderKeyringView::writeEdited(QTreeWidgetItem* keyRow, const keyring::KeyProperty& property)
{
    // The whole working copy is read, one property is changed and the copy is written back, so
    // edits to other properties survive.
    brel::data::FolderKey key = GetFolderKey(keyRow);
    keyring::WriteProperty(key, property);
    m_folderKeyringPaneTreeWidget->setEditedFolderKey(keyRow, key);
}

common::ReplyOutcome FolderKeyringView::applyReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                   const std::string& request, common::Ercode majorErcode,
                                                   common::Ercode minorErcode, const std::string& reply)
{
    namespace bd = brel::data;
    // Replies are told apart only by major opcode. Anything that is neither an insert nor an
    // update is handled as a delete.
    if (majorOpcode == common::InsertFolderKey) {
        // The callback receives the parsed request, so the row change comes from what was sent.
        return judgeChange<bd::InsertFolderKeyRequest, bd::InsertFolderKeyReply>(
            minorOpcode, request, majorErcode, minorErcode, reply, [this](const bd::InsertFolderKeyRequest& r) {
                // A key the keyring already shows is not listed twice.
                if (keyring::ObjectId(r.folder_key()) == m_folderId &&
                    m_folderKeyringPaneTreeWidget->keyRow(keyring::UserId(r.folder_key())) == nullptr)
                    emit addFolderKey(r.folder_key());
            });
    }
    if (majorOpcode == common::UpdateFolderKey) {
        return judgeChange<bd::UpdateFolderKeyRequest, bd::UpdateFolderKeyReply>(
            minorOpcode, request, majorErcode, minorErcode, reply, [this](const bd::UpdateFolderKeyRequest& r) {
                // A key of another folder, say folder 7 while this window shows folder 3, changes
                // no row.
                if (keyring::ObjectId(r.folder_key()) == m_folderId)
                    emit updateFolderKey(r.folder_key());
            });
    }
    return judgeChange<bd::DeleteFolderKeyRequest, void>(
        minorOpcode, request, majorErcode, minorErcode, reply, [this](const bd::DeleteFolderKeyRequest& r) {
            // The delete request holds the ids as plain fields, so they are compared without the
            // keyring helpers.
            if (r.folder_key_folder_id() == m_folderId)
                emit deleteFolderKey(r.folder_key_user_id());
        });
}
