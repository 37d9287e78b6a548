// The message editor manager opens an editor, without a parent, for a
// message the user wrote, raises it on a second request, opens nothing for a
// received message, and closes a message's editors only when its deletion
// succeeded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "applicationcomponent.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "ercode.h"
#include "messagebrowsermanager.h"
#include "messageeditormanager.h"
#include "messageeditorview.h"
#include "opcode.h"
#include "openmessagerequest3.pb.h"
#include "viewmanagertest.h"

namespace {

namespace bd = brel::data;

std::vector<MessageEditorView*> Editors()
{
    return managertest::ShownWindows<MessageEditorView>();
}

class MessageEditorManagerTest : public managertest::ViewManagerTest {
protected:
    // This sends the message on the executive connector, with its subject built from the id: 70
    // gives "Subject 70". std::nullopt leaves message_user_is_recipient unset, and the tests
    // expect an unset field to open an editor just as false does.
    void open(int messageId, std::optional<bool> received, common::Opcode minor = common::DefaultOpcode)
    {
        bd::OpenMessageRequest request;
        request.mutable_message()->set_message_id(messageId);
        request.mutable_message()->set_message_subject("Subject " + std::to_string(messageId));
        if (received)
            request.mutable_message()->set_message_user_is_recipient(*received);
        emit m_bus->getExecutiveConnector()->deliverRequest(common::OpenMessageEditor, minor,
                                                            request.SerializeAsString());
    }

    // A DeleteMessage reply for the id goes out with the given ercode. Then pending deferred
    // deletions are flushed, so any window whose deletion was posted is destroyed before the next
    // count.
    void deleted(int messageId, common::Ercode ercode)
    {
        bd::DeleteMessageRequest request;
        request.set_message_id(messageId);
        emit m_bus->getServiceConnector()->deliverReply(common::DeleteMessage, common::DefaultOpcode,
                                                        request.SerializeAsString(), ercode, common::NoEr,
                                                        bd::DeleteMessageReply().SerializeAsString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(MessageEditorManagerTest, StandsRightAfterTheMessageBrowserManager)
{
    const auto& managers = m_bus->getViewManagers();
    const auto position = [&](auto isOne) {
        return std::find_if(managers.begin(), managers.end(), isOne) - managers.begin();
    };
    const auto browser =
        position([](AbstractViewManager* m) { return qobject_cast<MessageBrowserManager*>(m) != nullptr; });
    const auto editor =
        position([](AbstractViewManager* m) { return qobject_cast<MessageEditorManager*>(m) != nullptr; });
    ASSERT_LT(editor, static_cast<std::ptrdiff_t>(managers.size()));
    // The editor manager must sit directly after the browser manager. If the browser manager were
    // missing, browser would equal the size, and this would fail because the editor's index was
    // asserted to be smaller.
    EXPECT_EQ(editor, browser + 1);
}

TEST_F(MessageEditorManagerTest, OpensOneParentlessEditorPerOwnMessageAndRaisesIt)
{
    // Message 70 is asked for twice, the second time with another minor. That request must raise
    // the existing editor rather than add one, so only two editors remain.
    open(70, std::nullopt);
    open(70, false, common::MoveMessage);
    open(71, false);
    const std::vector<MessageEditorView*> editors = Editors();
    ASSERT_EQ(editors.size(), 2U);
    EXPECT_EQ(editors[0]->parent(), nullptr);
    // The ids are sorted so that the check does not depend on the order in which the windows are
    // listed.
    std::vector<int> ids{editors[0]->getMessageId(), editors[1]->getMessageId()};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{70, 71}));
}

TEST_F(MessageEditorManagerTest, OpensNothingForAReceivedMessage)
{
    open(72, true);
    EXPECT_TRUE(Editors().empty());
}

TEST_F(MessageEditorManagerTest, ClosesTheEditorsOfADeletedMessageOnlyOnSuccess)
{
    open(70, false);
    open(71, false);
    // A failed delete of 70 must leave both editors open. Only the NoEr reply closes 70's editor,
    // and 71's stays because its id differs.
    deleted(70, common::DatabaseExecuteStatementEr);
    EXPECT_EQ(Editors().size(), 2U);
    deleted(70, common::NoEr);
    const std::vector<MessageEditorView*> editors = Editors();
    ASSERT_EQ(editors.size(), 1U);
    EXPECT_EQ(editors[0]->getMessageId(), 71);
}

} // namespace
