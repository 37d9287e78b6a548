/*
 * Manages the keys the owner of one document gave to other users. The shared KeyringView drives
 * the flow, and this class supplies the document-specific requests, wizards and pane. Changes go
 * out through sendRequest as serialized protobuf messages. Replies come back through applyReply,
 * which turns each insert, update or delete it accepts into a signal; the pane's slot of the same
 * name applies that change to its rows. readKeys instead waits on a direct request and rebases the
 * pane on the returned keys.
 */
#include "documentkeyringview.h"

#include <QAction>

#include "createdocumentkeywizard.h"
#include "directrequest.h"
#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentkeyrequest3.pb.h"
#include "documentkeyringpanetreewidget.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "keyconversions.h"
#include "keyinserts.h"
#include "prompter.h"
#include "recordmetatypes.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "setrevisionwizard.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"

namespace {

// Nothing reads this array; it only marks these keys for translation under the DocumentKeyringView
// context, which the base and makeAction look up at run time.
[[maybe_unused]] constexpr const char* CatalogueKeys[] = {
    QT_TRANSLATE_NOOP("DocumentKeyringView", "DocumentKeyringTitle"),
    QT_TRANSLATE_NOOP("DocumentKeyringView", "DeleteDocumentKeyConfirmationWindowTitle"),
    QT_TRANSLATE_NOOP("DocumentKeyringView", "DeleteDocumentKeyConfirmation"),
    QT_TRANSLATE_NOOP("DocumentKeyringView", "SetRevision"),
    QT_TRANSLATE_NOOP("DocumentKeyringView", "SetRevisionStatusTip"),
    QT_TRANSLATE_NOOP("DocumentKeyringView", "SetRevisionToolTip"),
};

} // namespace

// The base receives the translation context, the keys of its title and delete-confirmation texts,
// and the three opcodes it treats as key changes.
DocumentKeyringView::DocumentKeyringView(int documentId, const QString& documentName, QWidget* parent)
    : KeyringView({"DocumentKeyringView", "DocumentKeyringTitle", "DeleteDocumentKeyConfirmationWindowTitle",
                   "DeleteDocumentKeyConfirmation", common::InsertDocumentKey, common::UpdateDocumentKey,
                   common::DeleteDocumentKey},
                  documentName, parent)
    , m_documentId(documentId)
    , m_documentKeyringPaneTreeWidget(new DocumentKeyringPaneTreeWidget(this))
{
    m_setRevisionAction = makeAction(this, "DocumentKeyringView", "SetRevision",
                                     QStringLiteral(":icons/32x32/document_empty_clock_back.png"));
    connect(m_setRevisionAction, &QAction::triggered, this, &DocumentKeyringView::setRevision);
    // The pane is built in the initializer list, so it already exists when initialize receives it;
    // the connections to its slots follow.
    initialize(m_documentKeyringPaneTreeWidget);
    initializeDocumentKeyringPaneTreeWidget();
}

DocumentKeyringView::~DocumentKeyringView() = default;

void DocumentKeyringView::initializeDocumentKeyringPaneTreeWidget()
{
    DocumentKeyringPaneTreeWidget* pane = m_documentKeyringPaneTreeWidget;
    connect(this, &DocumentKeyringView::addDocumentKey, pane, &DocumentKeyringPaneTreeWidget::addDocumentKey);
    connect(this, &DocumentKeyringView::updateDocumentKey, pane, &DocumentKeyringPaneTreeWidget::updateDocumentKey);
    connect(this, &DocumentKeyringView::revertDocumentKey, pane, &DocumentKeyringPaneTreeWidget::revertDocumentKey);
    connect(this, &DocumentKeyringView::deleteDocumentKey, pane, &DocumentKeyringPaneTreeWidget::deleteDocumentKey);
}

void DocumentKeyringView::runCreateWizard()
{
    // The result of exec is not checked here; SendDocumentKeyInserts receives the wizard and
    // decides what to send, and each request goes out through sendRequest.
    CreateDocumentKeyWizard wizard(m_documentId, m_keyedName, this);
    utils::Prompter::instance().exec(wizard);
    keycreation::SendDocumentKeyInserts(
        wizard, [this](common::Opcode major, common::Opcode minor, const std::string& request) {
            sendRequest(major, minor, request);
        });
}

void DocumentKeyringView::sendUpdate(QTreeWidgetItem* keyRow)
{
    // The whole edited copy is sent, not just the changed properties; if serialization fails,
    // nothing is sent.
    brel::data::UpdateDocumentKeyRequest request;
    *request.mutable_document_key() = GetDocumentKey(keyRow);
    std::string text;
    if (request.SerializeToString(&text))
        sendRequest(common::UpdateDocumentKey, common::DefaultOpcode, text);
}

void DocumentKeyringView::sendDelete(QTreeWidgetItem* keyRow)
{
    // A delete names the key only by its document id and user id, both read from the edited copy.
    const brel::data::DocumentKey key = GetDocumentKey(keyRow);
    brel::data::DeleteDocumentKeyRequest request;
    request.set_document_key_document_id(keyring::ObjectId(key));
    request.set_document_key_user_id(keyring::UserId(key));
    std::string text;
    if (request.SerializeToString(&text))
        sendRequest(common::DeleteDocumentKey, common::DefaultOpcode, text);
}

void DocumentKeyringView::emitRevert(QTreeWidgetItem* keyRow)
{
    // The pane's revertDocumentKey slot receives the stored copy and puts it back into the row.
    emit revertDocumentKey(GetDocumentKeyBase(keyRow));
}

QString DocumentKeyringView::userDisplayName(QTreeWidgetItem* keyRow) const
{
    return keyring::UserDisplayName(GetDocumentKey(keyRow));
}

int DocumentKeyringView::userId(QTreeWidgetItem* keyRow) const
{
    return keyring::UserId(GetDocumentKey(keyRow));
}

common::ReplyOutcome DocumentKeyringView::readKeys()
{
    // Unlike the other requests, this one is sent directly and waits for its reply. The pane is
    // rebased only on success, with OwnKeys given the reply's keys and this document's id.
    brel::data::SelectDocumentKeyRequest request;
    request.set_document_key_document_id(m_documentId);
    brel::data::SelectDocumentKeyReply reply;
    const common::ReplyJudgement judgement =
        utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectDocumentKey, request, reply);
    if (judgement.succeeded())
        m_documentKeyringPaneTreeWidget->rebaseDocumentKeys(
            keyring::OwnKeys<brel::data::DocumentKey>(reply.document_key(), m_documentId));
    return judgement.outcome;
}

void DocumentKeyringView::writeEdited(QTreeWidgetItem* keyRow, const keyring::KeyProperty& property)
{
    // The property is written into a copy of the edited key, and that copy then replaces the row's
    // edited copy; the stored copy stays as it was.
    brel::data::DocumentKey key = GetDocumentKey(keyRow);
    keyring::WriteProperty(key, property);
    m_documentKeyringPaneTreeWidget->setEditedDocumentKey(keyRow, key);
}

void DocumentKeyringView::setRevision()
{
    // Without a current key row, the action does nothing.
    QTreeWidgetItem* row = currentKeyRow();
    if (row == nullptr)
        return;
    const brel::data::DocumentKey key = GetDocumentKey(row);
    SetRevisionWizard wizard(QString::fromStdString(key.document_key_document().document_name()),
                             keyring::UserDisplayName(key), this, keyring::ObjectId(key));
    // Any answer other than Accepted leaves the key unchanged.
    if (utils::Prompter::instance().exec(wizard) != QDialog::Accepted)
        return;
    // KeyRevision builds the revision text from the wizard's chosen revision and its system start;
    // when it yields none, the user is warned and nothing changes.
    const std::optional<std::string> revision = utils::KeyRevision(wizard.currentRevision(), wizard.revisionSysStart());
    if (!revision) {
        utils::WarnRevisionNotRead(this);
        return;
    }
    keyring::KeyProperty property;
    property.revision = *revision;
    // The user id is kept so that the row can be found again by user after changeKey, instead of
    // reusing row.
    const int user = keyring::UserId(key);
    // When changeKey returns true, nothing more is done; on false, the row's edited revision is
    // set back to its stored one below.
    if (changeKey(row, property))
        return;
    // The revision is no edit Revert or Save would take back: the row shows
    // the revision the server kept.
    QTreeWidgetItem* current = m_documentKeyringPaneTreeWidget->keyRow(user);
    if (current == nullptr)
        return;
    brel::data::DocumentKey kept = GetDocumentKey(current);
    // Only the revision field is reset; any other pending edits in the edited copy stay.
    kept.set_document_key_document_revision(GetDocumentKeyBase(current).document_key_document_revision());
    m_documentKeyringPaneTreeWidget->setEditedDocumentKey(current, kept);
}

common::ReplyOutcome DocumentKeyringView::applyReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                     const std::string& request, common::Ercode majorErcode,
                                                     common::Ercode minorErcode, const std::string& reply)
{
    namespace bd = brel::data;
    // For each kind of change, the base judges the reply from the echoed request and the error
    // codes, and the lambda receives the parsed request; the keyring changes only for keys of this
    // document.
    if (majorOpcode == common::InsertDocumentKey) {
        return judgeChange<bd::InsertDocumentKeyRequest, bd::InsertDocumentKeyReply>(
            minorOpcode, request, majorErcode, minorErcode, reply, [this](const bd::InsertDocumentKeyRequest& r) {
                // A key the keyring already shows is not listed twice.
                if (keyring::ObjectId(r.document_key()) == m_documentId &&
                    m_documentKeyringPaneTreeWidget->keyRow(keyring::UserId(r.document_key())) == nullptr)
                    emit addDocumentKey(r.document_key());
            });
    }
    if (majorOpcode == common::UpdateDocumentKey) {
        return judgeChange<bd::UpdateDocumentKeyRequest, bd::UpdateDocumentKeyReply>(
            minorOpcode, request, majorErcode, minorErcode, reply, [this](const bd::UpdateDocumentKeyRequest& r) {
                // Updates to keys of other documents are ignored.
                if (keyring::ObjectId(r.document_key()) == m_documentId)
                    emit updateDocumentKey(r.document_key());
            });
    }
    // Any other major opcode is handled as a delete; the constructor gives the base only these
    // three change opcodes.
    return judgeChange<bd::DeleteDocumentKeyRequest, bd::DeleteDocumentKeyReply>(
        minorOpcode, request, majorErcode, minorErcode, reply, [this](const bd::DeleteDocumentKeyRequest& r) {
            // A delete request carries only ids, so the pane removes the row by user id.
            if (r.document_key_document_id() == m_documentId)
                emit deleteDocumentKey(r.document_key_user_id());
        });
}
