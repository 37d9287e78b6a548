#pragma once

#include <functional>
#include <string>

#include <QList>

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "opcode.h"

class CreateDocumentKeyWizard;
class CreateFolderKeyWizard;

// The last step of a caller of the key creation wizards: one insert request
// per finished key, handed to the caller's own request road.
namespace keycreation {

using SendRequest = std::function<void(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request)>;

// A key whose request cannot be written is skipped; the others still go.
// Returns how many requests were handed on.
int SendDocumentKeyInserts(const QList<brel::data::DocumentKey>& keys, const SendRequest& send);
int SendFolderKeyInserts(const QList<brel::data::FolderKey>& keys, const SendRequest& send);

// The same after the wizard has run: its keys go only when the user
// finished it. A wizard he cancelled or closed still holds the users and
// conditions he chose, and none of them may become a key.
int SendDocumentKeyInserts(const CreateDocumentKeyWizard& wizard, const SendRequest& send);
int SendFolderKeyInserts(const CreateFolderKeyWizard& wizard, const SendRequest& send);

} // namespace keycreation
