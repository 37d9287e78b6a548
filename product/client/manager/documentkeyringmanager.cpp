/*
 * Opens one keyring window per document from a SelectDocumentKey reply to an OpenDocumentKeyring
 * request, and closes those windows after a successful DeleteDocument reply. The document id and
 * name come from the request: the id is checked against open windows through keyringwindows::Find
 * before the reply is judged, so a second request for an open keyring only raises it. The rows
 * come from keyring::OwnKeys filtered by that id. They are emitted into the new window before it
 * is wired to the component and shown.
 */
#include "documentkeyringmanager.h"

#include <optional>
#include <vector>

#include "applicationcomponent.h"
#include "dbid.h"
#include "busedge.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "documentkeyringview.h"
#include "keyringrecords.h"
#include "keyringwindows.h"
#include "opcode.h"
#include "recordmetatypes.h"
#include "replyjudgement.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"

DocumentKeyringManager::DocumentKeyringManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

DocumentKeyringManager::~DocumentKeyringManager() = default;

void DocumentKeyringManager::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                          const std::string& request, const common::Ercode majorErcode,
                                          const common::Ercode minorErcode, const std::string& reply) {
    const std::optional<std::string> failure = common::RunAtBusEdge([&] {
        // Other minor opcodes of SelectDocumentKey are ignored here.
        if (majorOpcode == common::SelectDocumentKey && minorOpcode == common::OpenDocumentKeyring) {
            handleSelectDocumentKeyReply(request, majorErcode, minorErcode, reply);
        } else if (majorOpcode == common::DeleteDocument) {
            handleDeleteDocumentReply(request, majorErcode, minorErcode, reply);
        }
    });
    if (failure) {
        qWarning("DocumentKeyringManager: reply to operation %d abandoned: %s", majorOpcode, failure->c_str());
    }
}

void DocumentKeyringManager::handleSelectDocumentKeyReply(const std::string& request, common::Ercode majorErcode,
                                                          common::Ercode minorErcode, const std::string& reply) {
    brel::data::SelectDocumentKeyRequest asked;
    if (!asked.ParseFromString(request)) {
        return;
    }
    const int id = asked.document_key_document_id();
    // Raising comes before the reply is judged, so an open keyring is raised even when this reply
    // carries an error, and no warning is shown.
    if (keyringwindows::Find<DocumentKeyringView>(id, &DocumentKeyringView::getDocumentId,
                                                  keyringwindows::Action::Raise)) {
        return;
    }
    brel::data::SelectDocumentKeyReply keys;
    if (!common::JudgeReply<common::ReplyRule::ErrorCodes>(majorErcode, minorErcode, reply, keys).succeeded()) {
        // The user is told by the document name taken from the request, and no window opens.
        keyring::WarnKeysNotRead(asked.document_key_document_name());
        return;
    }
    // Only the keys of this document become rows, one per user.
    const std::vector<const brel::data::DocumentKey*> own =
        keyring::OwnKeys<brel::data::DocumentKey>(keys.document_key(), id);
    auto* window = new DocumentKeyringView(id, QString::fromStdString(asked.document_key_document_name()), nullptr);
    for (const brel::data::DocumentKey* key : own) {
        // Rows go in as OwnKeys returns them; unlike the folder keyring, no sort is done here.
        emit window->addDocumentKey(*key);
    }
    // Columns are sized once, after every row is in.
    emit window->resizeColumnsToContents();
    m_applicationComponent->connectAbstractViewWindow(window);
    window->show();
}

void DocumentKeyringManager::handleDeleteDocumentReply(const std::string& request, common::Ercode majorErcode,
                                                       common::Ercode minorErcode, const std::string& reply) {
    brel::data::DeleteDocumentReply judged;
    brel::data::DeleteDocumentRequest deleted;
    // A null id is turned away before Find, so a request without a real document closes no
    // keyring.
    if (!common::JudgeReply(majorErcode, minorErcode, reply, judged).succeeded() ||
        !deleted.ParseFromString(request) || deleted.document_id() == DbId::m_NullId) {
        return;
    }
    // Every keyring of that id is asked to close in turn, each running its own close prompt.
    keyringwindows::Find<DocumentKeyringView>(deleted.document_id(), &DocumentKeyringView::getDocumentId,
                                              keyringwindows::Action::Close);
}
