// The message the client creates for a new message, a reply, a reply to all
// and a forward.

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <string>
#include <utility>
#include <vector>

#include "clock.h"
#include "createdmessage.h"

namespace {

namespace bd = brel::data;

// Checks the InsertMessageRequest that NewMessageRequest, ReplyRequest, ReplyToAllRequest and
// ForwardRequest build: id marks, subject, folder, dates, security descriptor and addressee rows.
// The fixture pins the clock at Now, so the builders' dates can be compared as text, and its
// session user is user 1. MakeUser gives each user the message folder id * 100 + 1, which is where
// every expected folder such as 701 or 401 comes from. received() supplies the message that
// replies and forwards start from.
constexpr std::int32_t NullId = -2147483647 - 1;
constexpr std::int32_t RootId = -2147483647;
constexpr const char* Now = "2026-03-01 14:05:09.250000";
constexpr const char* Region = "Europe/Berlin";

// With user id 7 the message folder is 701, with id 0 it would be 1.
bd::User MakeUser(std::int32_t id, const char* last)
{
    bd::User user;
    user.set_user_id(id);
    user.set_user_last_name(last);
    user.set_user_message_folder_id(id * 100 + 1);
    return user;
}

class CreatedMessageTest : public ::testing::Test {
protected:
    // The pin lives as long as the fixture, so every builder called in a test reads this time as
    // the current one.
    utils::Clock::Pin m_now{boost::posix_time::time_from_string(Now)};
    // Its message folder is 101, the folder the new-message test passes too.
    bd::User m_session = MakeUser(1, "Demo");

    // A message that user 7 wrote and the session user received.
    bd::Message received() const
    {
        // Message 55 by author 7, filed in the session user's folder 104, which the reply test
        // expects to be reused as the reply's folder.
        bd::Message message;
        message.set_message_id(55);
        message.set_message_user_id(7);
        message.set_message_subject("Budget");
        message.set_message_user_is_recipient(true);
        message.set_message_user_message_folder_id(104);
        *message.mutable_message_sender() = MakeUser(7, "Author");
        // Bits 0 to 10 and two above them.
        message.mutable_message_security_descriptor()->set_permissions(0x7FFu | 0x800u | 0x80000000u);
        return message;
    }

    // Addressee rows as (user id, field, root message folder).
    static std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> rows(const bd::InsertMessageRequest& r)
    {
        // Collecting the rows as tuples lets one EXPECT_EQ compare user, field and folder of every
        // row at once and print all of them on failure.
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> result;
        for (const bd::Message& row : r.message_user()) {
            result.emplace_back(row.message_user_user_id(), row.message_user_field(),
                                row.message_user_message_folder_id());
        }
        return result;
    }
};

TEST_F(CreatedMessageTest, NewMessageCarriesTheMarksOfAMessageThatAnswersNone)
{
    // The subject comes with spaces and a tab around it, which the builder trims to "Plan".
    const auto request = common::NewMessageRequest(m_session, Region, 101, QStringLiteral("  Plan \t"),
                                                   common::NewMessagePermissions);
    ASSERT_TRUE(request.has_value());
    const bd::Message& m = request->message();
    EXPECT_TRUE(m.has_message_id());
    // NullId asks for a new id and RootId with relation 0 marks a message that answers none; these
    // are the bytes pinned by InsertMessageNewMarks.
    EXPECT_EQ(m.message_id(), NullId);
    EXPECT_EQ(m.message_parent_id(), RootId);
    EXPECT_TRUE(m.has_message_parent_relation());
    EXPECT_EQ(m.message_parent_relation(), 0);
    EXPECT_EQ(m.message_folder_id(), 101);
    EXPECT_EQ(m.message_subject(), "Plan");
    EXPECT_EQ(m.message_user_id(), 1);
    EXPECT_EQ(m.message_creation_date(), Now);
    EXPECT_EQ(m.message_modification_date(), Now);
    EXPECT_TRUE(m.has_message_body());
    // Protobuf messages have no operator==, so the sender is compared through its serialized
    // bytes.
    EXPECT_EQ(m.message_sender().SerializeAsString(), m_session.SerializeAsString());
    // A new message names no recipient and carries no addressee rows; those come from the reply
    // builders.
    EXPECT_FALSE(m.has_message_recipient());
    EXPECT_FALSE(m.has_message_user_field());
    const auto& sd = m.message_security_descriptor();
    EXPECT_EQ(sd.active(), 1u);
    EXPECT_EQ(sd.active_region(), Region);
    // The same value that NewMessageBlank passes as a literal, so NewMessagePermissions must equal
    // it.
    EXPECT_EQ(sd.permissions(), 897u);
    EXPECT_EQ(sd.expiration_date(), "9999-12-31 00:00:00");
    EXPECT_TRUE(sd.has_password());
    EXPECT_EQ(request->message_user_size(), 0);
    EXPECT_EQ(request->message_document_size(), 0);
}

TEST_F(CreatedMessageTest, NewMessageWithABlankSubjectIsNotMade)
{
    // Trimming spaces and a newline leaves an empty subject, and then no request is made.
    EXPECT_FALSE(common::NewMessageRequest(m_session, Region, 101, QStringLiteral(" \n "), 897).has_value());
}

TEST_F(CreatedMessageTest, ReplyAddressesTheAuthorOnceAndKeepsPermissionBitsUpToTen)
{
    // The reply takes message 55 as parent and files itself in 104, the received message's folder
    // for the session user.
    const auto request = common::ReplyRequest(m_session, Region, received());
    const bd::Message& m = request.message();
    EXPECT_EQ(m.message_parent_id(), 55);
    EXPECT_EQ(m.message_parent_relation(), bd::Message::PARENT_RELATION_REPLY);
    EXPECT_EQ(m.message_subject(), "RE: Budget");
    EXPECT_EQ(m.message_folder_id(), 104);
    // Of 0x7FF plus bits 11 and 31, only bits 0 to 10 remain.
    EXPECT_EQ(m.message_security_descriptor().permissions(), 0x7FFu);
    ASSERT_EQ(request.message_user_size(), 1);
    // The single addressee row is author 7 on the To list, with folder 701 from MakeUser; neither
    // message id field is set on it.
    const bd::Message& row = request.message_user(0);
    EXPECT_EQ(row.message_user_user_id(), 7);
    EXPECT_EQ(row.message_user_field(), bd::Message::TO);
    EXPECT_EQ(row.message_user_message_folder_id(), 701);
    EXPECT_EQ(row.message_user_creation_date(), Now);
    EXPECT_TRUE(row.has_message_user_properties());
    EXPECT_FALSE(row.has_message_user_message_id());
    EXPECT_FALSE(row.has_message_id());
}

TEST_F(CreatedMessageTest, ReplyToASenderWithoutAFolderNamesTheNullFolderNotFolderZero)
{
    // Clearing the folder makes the field absent, so the builder has to write NullId itself;
    // copying the field would give proto3's default 0.
    bd::Message message = received();
    message.mutable_message_sender()->clear_user_message_folder_id();
    const auto request = common::ReplyRequest(m_session, Region, message);
    ASSERT_EQ(request.message_user_size(), 1);
    EXPECT_EQ(request.message_user(0).message_user_message_folder_id(), NullId);
}

TEST_F(CreatedMessageTest, AnswersAddThePrefixEveryTimeAndForwardAddressesNobody)
{
    // The prefix goes in front whatever the subject already holds, so a second reply doubles it.
    bd::Message answered = received();
    answered.set_message_subject("RE: Budget");
    EXPECT_EQ(common::ReplyRequest(m_session, Region, answered).message().message_subject(), "RE: RE: Budget");

    bd::Message untitled = received();
    untitled.clear_message_subject();
    // A cleared subject reads as empty, leaving the prefix alone.
    EXPECT_EQ(common::ReplyRequest(m_session, Region, untitled).message().message_subject(), "RE: ");

    // The forward is pinned with the same prefix, relation FORWARD and no addressee rows.
    const auto forward = common::ForwardRequest(m_session, Region, received());
    EXPECT_EQ(forward.message().message_subject(), "RE: Budget");
    EXPECT_EQ(forward.message().message_parent_relation(), bd::Message::PARENT_RELATION_FORWARD);
    EXPECT_EQ(forward.message_user_size(), 0);
}

TEST_F(CreatedMessageTest, ReplyToMessageWithoutDescriptorGrantsNothing)
{
    // Without a descriptor the source permissions read as 0, so the reply's mask keeps nothing,
    // yet the field is still written.
    bd::Message bare = received();
    bare.clear_message_security_descriptor();
    const auto request = common::ReplyRequest(m_session, Region, bare);
    EXPECT_TRUE(request.message().message_security_descriptor().has_permissions());
    EXPECT_EQ(request.message().message_security_descriptor().permissions(), 0u);
}

TEST_F(CreatedMessageTest, ReplyToAllGivesEachUserOneRowInLookUpOrder)
{
    // The session user (1) was a Cc addressee; the author (7) had put
    // himself on the To list; user 9 stands on both lists.
    const std::vector<bd::User> to = {MakeUser(7, "Author"), MakeUser(9, "Both"), MakeUser(3, "To")};
    // After masking, this gives author 7 as To first, then 9, 3 and 4 as Cc: the session user 1 is
    // dropped, 9 appears once, and every other name is Cc, including the To list's 3.
    const std::vector<bd::User> cc = {MakeUser(1, "Demo"), MakeUser(9, "Both"), MakeUser(4, "Cc")};
    const auto request = common::ReplyToAllRequest(m_session, Region, received(), to, cc);

    EXPECT_EQ(request.message().message_parent_relation(), bd::Message::PARENT_RELATION_REPLY_ALL);
    using Row = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    EXPECT_EQ(rows(request), (std::vector<Row>{{7, bd::Message::TO, 701},
                                               {9, bd::Message::CC, 901},
                                               {3, bd::Message::CC, 301},
                                               {4, bd::Message::CC, 401}}));
}

TEST_F(CreatedMessageTest, ReplyToAllOfAnAuthorWithoutRecordAddressesUserZero)
{
    // Without a sender record the author row uses the empty record's defaults, user 0 and folder
    // 0; ReplyRequest writes NullId instead when only the folder is missing.
    bd::Message anonymous = received();
    anonymous.clear_message_sender();
    const auto request = common::ReplyToAllRequest(m_session, Region, anonymous, {}, {MakeUser(4, "Cc")});
    using Row = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    EXPECT_EQ(rows(request), (std::vector<Row>{{0, bd::Message::TO, 0}, {4, bd::Message::CC, 401}}));
}

}  // namespace
