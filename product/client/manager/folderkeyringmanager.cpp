/*
 * Opens one keyring window per folder from a SelectFolderKey reply to an OpenFolderKeyring
 * request, and closes those windows after a successful DeleteFolder reply. The folder id and name
 * come from the request, and an open window for that id is raised through keyringwindows::Find
 * before the reply is judged. The folder's own keys, picked by keyring::OwnKeys, are sorted by
 * holder name and emitted into the new window one by one. Then the columns are sized and the
 * window is wired and shown.
 */
#include "folderkeyringmanager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "applicationcomponent.h"
#include "dbid.h"
#include "busedge.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "folderkeyringview.h"
#include "keyringrecords.h"
#include "keyringwindows.h"
#include "opcode.h"
#include "recordmetatypes.h"
#include "replyjudgement.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "userreader.h"

FolderKeyringManager::FolderKeyringManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent), m_applicationComponent(applicationComponent) {}

FolderKeyringManager::~FolderKeyringManager() = default;

void FolderKeyringManager::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,
                                          const std::string& request, const common::Ercode majorErcode,
                                          const common::Ercode minorErcode, const std::string& reply) {
    const std::optional<std::string> failure = common::RunAtBusEdge([&] {
        // Other minor opcodes of SelectFolderKey are ignored here.
        if (majorOpcode == common::SelectFolderKey && minorOpcode == common::OpenFolderKeyring) {
            handleSelectFolderKeyReply(request, majorErcode, minorErcode, reply);
        } else if (majorOpcode == common::DeleteFolder) {
            handleDeleteFolderReply(request, majorErcode, minorErcode, reply);
        }
    });
    if (failure) {
        qWarning("FolderKeyringManager: reply to operation %d abandoned: %s", majorOpcode, failure->c_str());
    }
}

void FolderKeyringManager::handleSelectFolderKeyReply(const std::string& request, common::Ercode majorErcode,
                                                          common::Ercode minorErcode, const std::string& reply) {
    brel::data::SelectFolderKeyRequest asked;
    if (!asked.ParseFromString(request)) {
        return;
    }
    const int id = asked.folder_key_folder_id();
    // Raising comes first, so a repeat request only brings the open keyring forward, whatever this
    // reply holds.
    if (keyringwindows::Find<FolderKeyringView>(id, &FolderKeyringView::getFolderId,
                                                  keyringwindows::Action::Raise)) {
        return;
    }
    brel::data::SelectFolderKeyReply keys;
    if (!common::JudgeReply<common::ReplyRule::ErrorCodes>(majorErcode, minorErcode, reply, keys).succeeded()) {
        // On a failed reply only the warning appears; no empty window opens.
        keyring::WarnKeysNotRead(asked.folder_key_folder_name());
        return;
    }
    // Only the keys of this folder become rows, one per user.
    const std::vector<const brel::data::FolderKey*> own =
        keyring::OwnKeys<brel::data::FolderKey>(keys.folder_key(), id);
    auto* window = new FolderKeyringView(id, QString::fromStdString(asked.folder_key_folder_name()), nullptr);
    // Sorted by the key holder's name, last name first, byte by byte.
    std::vector<std::pair<std::string, const brel::data::FolderKey*>> sorted;
    // One entry per own key, so reserving up front avoids regrowth.
    sorted.reserve(own.size());
    for (const brel::data::FolderKey* key : own) {
        // Each name is built once per key rather than in every comparison; the comparison is plain
        // std::string order, so "Baker" sorts before "baker" because 'B' (66) is below 'b' (98).
        sorted.emplace_back(UserReader(key->folder_key_user()).displayNameAlphabetical(), key);
    }
    // stable_sort keeps OwnKeys' order among holders whose names are equal.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    for (const auto& entry : sorted) {
        emit window->addFolderKey(*entry.second);
    }
    // Columns are sized once, after all sorted rows are in.
    emit window->resizeColumnsToContents();
    m_applicationComponent->connectAbstractViewWindow(window);
    window->show();
}

void FolderKeyringManager::handleDeleteFolderReply(const std::string& request, common::Ercode majorErcode,
                                                       common::Ercode minorErcode, const std::string& reply) {
    brel::data::DeleteFolderReply judged;
    brel::data::DeleteFolderRequest deleted;
    // A null folder id is turned away here, so Find never closes a keyring for it.
    if (!common::JudgeReply(majorErcode, minorErcode, reply, judged).succeeded() ||
        !deleted.ParseFromString(request) || deleted.folder_id() == DbId::m_NullId) {
        return;
    }
    // Every window of that folder is asked to close; one whose prompt keeps it open stays open.
    keyringwindows::Find<FolderKeyringView>(deleted.folder_id(), &FolderKeyringView::getFolderId,
                                              keyringwindows::Action::Close);
}
