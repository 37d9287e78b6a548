#include "documentkeyopener.h"

#include <QPointer>

#include "abstractviewwindow.h"
#include "documentkeyvalidator.h"
#include "documentkeywriter.h"
#include "keyopening.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"

namespace {

bool ValidateDocumentKeyConditions(DocumentKeyReader const& reader, AbstractViewWindow* view)
{
    const DocumentKeyValidator validator(reader, keyopening::TimeZones());
    return keyopening::ConditionsAllowOpening(validator.conditions, view);
}

bool ValidateDocumentKeyPassword(DocumentKeyReader const& reader, AbstractViewWindow* view)
{
    return keyopening::PasscodeAccepted(reader.password(), view);
}

brel::data::SelectDocumentKeyRequest SessionUsersKeyTo(int documentId)
{
    brel::data::SelectDocumentKeyRequest request;
    request.set_document_key_user_id(keyopening::SessionUserId());
    request.set_document_key_document_id(documentId);
    return request;
}

bool OpenDocumentKey(DocumentKeyReader const& reader, AbstractViewWindow* view)
{
    std::string serialized;
    if (!SessionUsersKeyTo(reader.documentId()).SerializeToString(&serialized)) {
        return false;
    }
    view->sendRequest(common::SelectDocumentKey, common::OpenDocumentAction, serialized);
    return true;
}

// The key as the server holds it now. The caller's copy may be a list read
// long ago; writing it back would undo whatever the key's owner changed since.
bool ReadCurrentKey(int documentId, brel::data::DocumentKey& current)
{
    std::string serialized;
    if (!SessionUsersKeyTo(documentId).SerializeToString(&serialized)) {
        return false;
    }
    MessageDispatcher dispatcher(common::SelectDocumentKey, common::DefaultOpcode, serialized);
    if (!dispatcher.dispatch()) {
        return false;
    }
    brel::data::SelectDocumentKeyReply reply;
    const std::string body = dispatcher.getReply();
    if (!common::JudgeReply<common::ReplyRule::ErrorCodes>(dispatcher.getMajorErcode(),
                                                             dispatcher.getMinorErcode(), body, reply)
             .succeeded()) {
        return false;
    }
    for (const brel::data::DocumentKey& key : reply.document_key()) {
        if (DocumentKeyReader(key).documentId() == documentId) {
            current = key;
            return true;
        }
    }
    return false;
}

void DisablePropertyEmphasizeName(DocumentKeyReader const& reader, AbstractViewWindow* view)
{
    if (!reader.property(DocumentKeyProxy::PropertyEmphasizeName)) {
        return;
    }
    brel::data::UpdateDocumentKeyRequest request;
    brel::data::DocumentKey& current = *request.mutable_document_key();
    if (!ReadCurrentKey(reader.documentId(), current) ||
        !DocumentKeyReader(current).property(DocumentKeyProxy::PropertyEmphasizeName)) {
        return;
    }
    DocumentKeyWriter(current, DocumentKeyProxy::Initialization::NoDefaults)
        .setProperty(DocumentKeyProxy::PropertyEmphasizeName, false);
    std::string serialized;
    if (request.SerializeToString(&serialized)) {
        view->sendRequest(common::UpdateDocumentKey, common::OpenDocumentKeyAction, serialized);
    }
}

} // namespace

DocumentKeyOpener::DocumentKeyOpener(brel::data::DocumentKey const& key)
    : m_documentKeyReader(key)
{
}

bool DocumentKeyOpener::open(AbstractViewWindow* view) const
{
    // The window may close itself while a box or the keypad is up, or while
    // the bus carries a request.
    const QPointer<AbstractViewWindow> window(view);
    if (!ValidateDocumentKeyConditions(m_documentKeyReader, view) ||
        !ValidateDocumentKeyPassword(m_documentKeyReader, view) || window.isNull()) {
        return false;
    }
    if (!OpenDocumentKey(m_documentKeyReader, window.data())) {
        return false;
    }
    if (!window.isNull()) {
        DisablePropertyEmphasizeName(m_documentKeyReader, window.data());
    }
    return true;
}
