#pragma once

// The loopback server with the demo data, the demo user logged on as the
// session user: the key openers read the keys he holds from it. A test
// changes a key in the store as its owner would after the holder's list
// was read.

#include <cstdint>
#include <functional>
#include <mutex>

#include <gtest/gtest.h>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include "accountservice.h"
#include "clientlogon.h"
#include "contentservice.h"
#include "demostore.h"
#include "registry.h"
#include "testserver.h"

namespace heldkeys {

namespace bd = brel::data;

class HeldKeysServer {
public:
    // Started, and logged on, by the test's SetUp (gtest asserts).
    void start()
    {
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_TRUE(testserver::ConnectClient(m_server.start()));
        bd::User user;
        ASSERT_TRUE(testserver::LogOnAsClient(testserver::DemoUserName, testserver::DemoPassword, user));
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
        m_userId = user.user_id();
    }

    ~HeldKeysServer()
    {
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
        testserver::ForgetClientSession();
    }

    // The session user's key to the document, as his list shows it.
    bd::DocumentKey documentKey(std::int32_t documentId)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        bd::DocumentKey* key = findDocumentKey(documentId);
        return key != nullptr ? *key : bd::DocumentKey();
    }

    bd::FolderKey folderKey(std::int32_t folderId)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        bd::FolderKey* key = findFolderKey(folderId);
        return key != nullptr ? *key : bd::FolderKey();
    }

    // The owner changes the key on the server; the holder's copy stays.
    void ownerChanges(std::int32_t documentId, const std::function<void(bd::DocumentKey&)>& change)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        bd::DocumentKey* key = findDocumentKey(documentId);
        ASSERT_NE(key, nullptr);
        change(*key);
    }

    void ownerChangesFolderKey(std::int32_t folderId, const std::function<void(bd::FolderKey&)>& change)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        bd::FolderKey* key = findFolderKey(folderId);
        ASSERT_NE(key, nullptr);
        change(*key);
    }

    void ownerTakesBack(std::int32_t documentId)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        std::erase_if(m_store.documentKeys, [&](const bd::DocumentKey& key) {
            return key.document_key_document().document_id() == documentId &&
                   key.document_key_user().user_id() == m_userId;
        });
    }

    void ownerTakesBackFolderKey(std::int32_t folderId)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        std::erase_if(m_store.folderKeys, [&](const bd::FolderKey& key) {
            return key.folder_key_folder().folder_id() == folderId && key.folder_key_user().user_id() == m_userId;
        });
    }

    testserver::TestServer& server() { return m_server; }

private:
    bd::DocumentKey* findDocumentKey(std::int32_t documentId)
    {
        for (bd::DocumentKey& key : m_store.documentKeys) {
            if (key.document_key_document().document_id() == documentId &&
                key.document_key_user().user_id() == m_userId)
                return &key;
        }
        return nullptr;
    }

    bd::FolderKey* findFolderKey(std::int32_t folderId)
    {
        for (bd::FolderKey& key : m_store.folderKeys) {
            if (key.folder_key_folder().folder_id() == folderId && key.folder_key_user().user_id() == m_userId)
                return &key;
        }
        return nullptr;
    }

    testserver::TestServer m_server;
    testserver::DemoStore m_store = testserver::DemoStore::WithDemoData();
    testserver::AccountService m_accounts{m_server, m_store, testserver::DefaultKeyDirectory()};
    testserver::ContentService m_content{m_server, m_store};
    std::int32_t m_userId = 0;
};

} // namespace heldkeys
