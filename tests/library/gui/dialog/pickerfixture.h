#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QListWidget>
#include <QPoint>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include "accountservice.h"
#include "contentservice.h"
#include "demostore.h"
#include "groupservice.h"
#include "prompter.h"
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

namespace pickertest {

// The demo user logged on against a test server of his own, as the hosts
// of the pickers would have him.
class PickerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The bodies of the requests of one operation the server received, in
    // order, parsed into Request.
    template <class Request>
    std::vector<Request> sent(std::int32_t majorOpcode) const
    {
        return testserver::SentBodies<Request>(m_server, majorOpcode);
    }

    // The next answers of one operation: a body that reads as no reply.
    void breakOperation(std::int32_t majorOpcode);

    testserver::TestServer m_server;
    testserver::DemoStore m_store = testserver::DemoStore::WithDemoData();
    testserver::AccountService m_accounts{m_server, m_store, testserver::DefaultKeyDirectory()};
    testserver::ContentService m_content{m_server, m_store};
    testserver::GroupService m_groups{m_server, m_store};
    utils::ScriptedPrompter m_prompter;
    brel::data::User m_user;
};

// What entering a mode writes into controls, per control '1' on, '0' off,
// '-' left as it was: entered once with every control off and once with
// every control on, so that each value is seen changing once. The first
// checkedCount controls are read and set by their checked state, the others
// by their enabled state.
std::string Written(const std::vector<QAbstractButton*>& controls, std::size_t checkedCount,
                    const std::function<void()>& enter);

// The texts of a list, top to bottom.
QStringList Texts(const QListWidget* list);
// Clicks an item by its text, as a user toggling it in a multi-selection list.
void ClickItem(QListWidget* list, const QString& text);
void DoubleClickItem(QListWidget* list, const QString& text);

} // namespace pickertest
