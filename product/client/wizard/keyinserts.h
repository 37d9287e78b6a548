#pragma once

#include <functional>
#include <string>

#include <QList>

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "opcode.h"

// The last step of a caller of the key creation wizards: one insert request
// per finished key, handed to the caller's own request road.
namespace keycreation {

using SendRequest = std::function<void(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& request)>;

// A key whose request cannot be written is skipped; the others still go.
// Returns how many requests were handed on.
int SendDocumentKeyInserts(const QList<brel::data::DocumentKey>& keys, const SendRequest& send);
int SendFolderKeyInserts(const QList<brel::data::FolderKey>& keys, const SendRequest& send);

} // namespace keycreation
