/*
 * Turns bus traffic into document editor windows. An OpenDocumentAction request carrying a checked
 * document key, or a SelectDocument reply listing documents, ends in openDocument, which raises an
 * editor already showing that id or else creates, wires and shows a new one. A successful
 * DeleteDocument reply closes every editor of the deleted id. Editors are found by scanning Qt's
 * top-level widgets, not by a list kept here, so the only state is the ApplicationComponent
 * pointer used to wire each new window. Each handler runs inside RunAtBusEdge, and a failure it
 * reports is logged with qWarning and otherwise dropped.
 */
#include "documenteditormanager.h"

#include <optional>

#include <QApplication>
#include <QPointer>

#include "applicationcomponent.h"
#include "busedge.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "documenteditorview.h"
#include "documentkey3.pb.h"
#include "evcode.h"
#include "keyringwindows.h"
#include "opcode.h"
#include "replyjudgement.h"
#include "selectdocumentreply3.pb.h"

namespace {

// The values only choose a branch inside DocumentEditorViewExists; any value other than
// CloseDocument raises.
enum DocumentAction { RaiseDocument = 1, CloseDocument = 2 };

// Raises or closes every open editor of the document; whether there was one.
bool DocumentEditorViewExists(int key, DocumentAction action)
{
    // Closing one editor deletes it and may end others' lives too: the list
    // is walked over guarded pointers taken before anything happens.
    QList<QPointer<DocumentEditorView>> editors;
    // Only top-level widgets are scanned, so an editor placed inside another window is never
    // matched.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* editor = qobject_cast<DocumentEditorView*>(widget))
            editors.append(editor);
    }
    bool found = false;
    for (const QPointer<DocumentEditorView>& editor : editors) {
        // A pointer emptied by an earlier close is skipped before its document id is read and
        // compared with key.
        if (editor.isNull() || editor->getDocument()->document_id() != key)
            continue;
        found = true;
        // Unlike keyringwindows::Find, every matching editor is acted on: with two editors of one
        // document, both are raised or both are closed.
        if (action == CloseDocument) {
            editor->close();
        } else {
            keyringwindows::BringToFront(*editor);
        }
    }
    return found;
}

} // namespace

DocumentEditorManager::DocumentEditorManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

DocumentEditorManager::~DocumentEditorManager() = default;

void DocumentEditorManager::receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                           const std::string& request) {
    // The options event carries an empty payload and is emitted whatever minorOpcode and request
    // hold.
    if (majorOpcode == common::UpdateDocumentEditorOptions) {
        emit deliverEvent(common::DocumentEditorOptionsEvent, common::DefaultEvent, std::string());
    } else if (majorOpcode == common::NewDocumentEditor && minorOpcode == common::OpenDocumentAction) {
        // The request bytes are parsed as a DocumentKey; other minor opcodes of NewDocumentEditor
        // are ignored.
        const std::optional<std::string> failure = common::RunAtBusEdge([&] { openCheckedDocumentKey(request); });
        if (failure) {
            qWarning("DocumentEditorManager: cannot open a document key: %s", failure->c_str());
        }
    }
}

void DocumentEditorManager::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                         const std::string& request, const common::Ercode majorErcode,
                                         const common::Ercode minorErcode, const std::string& reply) {
    const std::optional<std::string> failure = common::RunAtBusEdge([&] {
        // Both opcode checks sit inside one RunAtBusEdge call, so any other reply still passes
        // through it and does nothing.
        if (majorOpcode == common::SelectDocument && minorOpcode == common::OpenDocumentAction) {
            handleSelectDocumentReply(majorErcode, minorErcode, reply);
        } else if (majorOpcode == common::DeleteDocument) {
            handleDeleteDocumentReply(request, majorErcode, minorErcode, reply);
        }
    });
    if (failure) {
        qWarning("DocumentEditorManager: reply to operation %d abandoned: %s", majorOpcode, failure->c_str());
    }
}

void DocumentEditorManager::openCheckedDocumentKey(const std::string& request) {
    // The key opener read this key as the server holds it and checked its
    // conditions and passcode; it is opened as it stands, not read again.
    brel::data::DocumentKey key;
    // Bytes that do not parse open nothing and log nothing.
    if (!key.ParseFromString(request)) {
        return;
    }
    // The holder works under the key's permissions, not the owner's.
    brel::data::Document document = key.document_key_document();
    *document.mutable_document_security_descriptor() = key.document_key_security_descriptor();
    // If an editor of this id is already open it is only raised, so the key's descriptor does not
    // reach it.
    openDocument(document);
}

void DocumentEditorManager::handleSelectDocumentReply(common::Ercode majorErcode, common::Ercode minorErcode,
                                                      const std::string& reply) {
    brel::data::SelectDocumentReply documents;
    // A reply that fails judgement opens nothing, and a successful one listing zero documents
    // opens nothing either.
    if (!common::JudgeReply<common::ReplyRule::Sqlc>(majorErcode, minorErcode, reply, documents).succeeded()) {
        return;
    }
    // Duplicates of one id in the reply end with a single editor: the first opens it, the repeats
    // raise it.
    for (const brel::data::Document& document : documents.document()) {
        openDocument(document);
    }
}

void DocumentEditorManager::handleDeleteDocumentReply(const std::string& request, common::Ercode majorErcode,
                                                      common::Ercode minorErcode, const std::string& reply) {
    brel::data::DeleteDocumentReply judged;
    brel::data::DeleteDocumentRequest deleted;
    // The id to close is taken from the request that was sent, not from the reply.
    if (!common::JudgeReply(majorErcode, minorErcode, reply, judged).succeeded() ||
        !deleted.ParseFromString(request)) {
        return;
    }
    // The result is dropped: no editor being open for that id is not an error.
    DocumentEditorViewExists(deleted.document_id(), CloseDocument);
}

void DocumentEditorManager::openDocument(const brel::data::Document& document) {
    // An open editor wins: the newly delivered document data is not pushed into it; the window is
    // only raised.
    if (DocumentEditorViewExists(document.document_id(), RaiseDocument)) {
        return;
    }
    auto* editor = new DocumentEditorView(document);
    // Wiring happens before show, so the window is connected by the time the user can act in it.
    m_applicationComponent->connectAbstractViewWindow(editor);
    editor->show();
}
