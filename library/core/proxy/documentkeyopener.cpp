#include "documentkeyopener.h"

#include <QPointer>

#include "abstractviewwindow.h"
#include "directrequest.h"
#include "documentkeyvalidator.h"
#include "documentkeywriter.h"
#include "keyopening.h"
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

// The editor opens from the key that was just read and checked: reading it
// once more would open from a record nobody checked, which the owner may
// have changed in between.
bool OpenDocumentKey(brel::data::DocumentKey const& checked, AbstractViewWindow* view)
{
    std::string serialized;
    if (!checked.SerializeToString(&serialized)) {
        return false;
    }
    view->sendRequest(common::NewDocumentEditor, common::OpenDocumentAction, serialized);
    return true;
}

// The key as the server holds it now. The caller's copy may be a list read
// long ago: since then the owner may have switched the key off, given it a
// passcode, taken View away or taken the key back, and writing that copy
// back would undo whatever the owner changed.
keyopening::CurrentKey ReadCurrentKey(int documentId, brel::data::DocumentKey& current)
{
    brel::data::SelectDocumentKeyReply reply;
    if (!utils::SendDirectly<common::ReplyRule::ErrorCodes>(common::SelectDocumentKey, SessionUsersKeyTo(documentId),
                                                             reply)
             .succeeded()) {
        return keyopening::CurrentKey::NotRead;
    }
    return keyopening::FindCurrentKey(
        reply.document_key(), documentId,
        [](const brel::data::DocumentKey& key) { return DocumentKeyReader(key).documentId(); }, current);
}

void DisablePropertyEmphasizeName(brel::data::DocumentKey const& current, AbstractViewWindow* view)
{
    if (!DocumentKeyReader(current).property(DocumentKeyProxy::PropertyEmphasizeName)) {
        return;
    }
    brel::data::UpdateDocumentKeyRequest request;
    *request.mutable_document_key() = current;
    DocumentKeyWriter(*request.mutable_document_key(), DocumentKeyProxy::Initialization::NoDefaults)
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
    brel::data::DocumentKey current;
    const keyopening::CurrentKey standing = ReadCurrentKey(m_documentKeyReader.documentId(), current);
    if (standing != keyopening::CurrentKey::Held) {
        keyopening::WarnKeyNotCurrent(standing, view);
        return false;
    }
    const DocumentKeyReader reader(current);
    if (!ValidateDocumentKeyConditions(reader, view) || !ValidateDocumentKeyPassword(reader, view) ||
        window.isNull()) {
        return false;
    }
    if (!OpenDocumentKey(current, window.data())) {
        return false;
    }
    if (!window.isNull()) {
        DisablePropertyEmphasizeName(current, window.data());
    }
    return true;
}
