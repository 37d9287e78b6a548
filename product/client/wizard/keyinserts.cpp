/*
 * Wraps each finished document or folder key in its own insert request, serializes it and passes
 * the bytes to a caller-supplied send function. The major opcode is InsertDocumentKey or
 * InsertFolderKey and the minor one is DefaultOpcode. The wizard overloads read the keys from the
 * wizard and send nothing unless it was accepted.
 */
#include "keyinserts.h"

#include <QDialog>

#include "createdocumentkeywizard.h"
#include "createfolderkeywizard.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertfolderkeyrequest3.pb.h"

namespace bd = brel::data;

namespace keycreation {

namespace {

// Place points to the request's mutable accessor for its key field, and assigning through it
// copies the key in. Example: three keys, one failing to serialize, give two send calls and a
// return of 2.
template <class Request, class Key, class Place>
int SendInserts(common::Opcode opcode, const QList<Key>& keys, Place place, const SendRequest& send)
{
    int sent = 0;
    for (const Key& key : keys) {
        Request request;
        *(request.*place)() = key;
        std::string serialized;
        if (!request.SerializeToString(&serialized))
            continue;
        send(opcode, common::DefaultOpcode, serialized);
        ++sent;
    }
    return sent;
}

} // namespace

int SendDocumentKeyInserts(const QList<bd::DocumentKey>& keys, const SendRequest& send)
{
    return SendInserts<bd::InsertDocumentKeyRequest>(common::InsertDocumentKey, keys,
                                                     &bd::InsertDocumentKeyRequest::mutable_document_key, send);
}

int SendFolderKeyInserts(const QList<bd::FolderKey>& keys, const SendRequest& send)
{
    return SendInserts<bd::InsertFolderKeyRequest>(common::InsertFolderKey, keys,
                                                   &bd::InsertFolderKeyRequest::mutable_folder_key, send);
}

int SendDocumentKeyInserts(const CreateDocumentKeyWizard& wizard, const SendRequest& send)
{
    return wizard.result() == QDialog::Accepted ? SendDocumentKeyInserts(wizard.documentKeys(), send) : 0;
}

int SendFolderKeyInserts(const CreateFolderKeyWizard& wizard, const SendRequest& send)
{
    return wizard.result() == QDialog::Accepted ? SendFolderKeyInserts(wizard.folderKeys(), send) : 0;
}

} // namespace keycreation
