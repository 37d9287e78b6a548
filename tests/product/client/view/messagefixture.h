#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QString>

#include <gtest/gtest.h>

#include "accountservice.h"
#include "clientlogon.h"
#include "contentservice.h"
#include "demomessages.h"
#include "demostore.h"
#include "registry.h"
#include "sentrequests.h"
#include "testserver.h"
#include "user3.pb.h"

// Readable texts in a failure's report; defined once when both test
// headers are included.
#ifndef TESSARIN_QSTRING_PRINTTO
#define TESSARIN_QSTRING_PRINTTO
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
#endif

namespace messagetest {

// The demo user logged on against a test server of his own that holds the
// demo conversation, as the message windows would have him.
class MessageFixture : public ::testing::Test {
protected:
    MessageFixture() { testserver::AddDemoConversation(m_store); }

    void SetUp() override
    {
        ASSERT_TRUE(m_accounts.ready());
        ASSERT_TRUE(testserver::ConnectClient(m_server.start()));
        ASSERT_TRUE(testserver::LogOnAsClient(testserver::DemoUserName, testserver::DemoPassword, m_user));
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(m_user);
    }

    void TearDown() override
    {
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
        testserver::ForgetClientSession();
        m_server.stop();
    }

    // A message as the server stores it now.
    brel::data::Message stored(std::int32_t id)
    {
        const std::lock_guard<std::mutex> lock(m_server.storeMutex());
        return m_store.messages.at(id);
    }

    // The bodies of the requests of one operation the server received, in order.
    template <class Request>
    std::vector<Request> sent(std::int32_t majorOpcode) const
    {
        return testserver::SentBodies<Request>(m_server, majorOpcode);
    }

    std::size_t sentCount(std::int32_t majorOpcode) const
    {
        std::size_t count = 0;
        for (const testserver::Request& request : m_server.requests())
            count += request.majorOpcode == majorOpcode ? 1 : 0;
        return count;
    }

    // The next answers of one operation: a body that reads as no reply.
    void breakOperation(std::int32_t majorOpcode) { testserver::BreakOperation(m_server, majorOpcode); }

    testserver::TestServer m_server;
    testserver::DemoStore m_store = testserver::DemoStore::WithDemoData();
    testserver::AccountService m_accounts{m_server, m_store, testserver::DefaultKeyDirectory()};
    testserver::ContentService m_content{m_server, m_store};
    brel::data::User m_user;
};

} // namespace messagetest
