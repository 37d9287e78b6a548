/*
 * Checks Registry, which holds one brel::data::User record. A fresh one has no field set, setUser
 * replaces the record whole, and clear empties it. setUserPassword and setUserName write into the
 * held record. The tests also check that the ACE_Singleton instance is one object shared by all
 * callers, and that an empty password or name ends the process on an assertion.
 */
#include <gtest/gtest.h>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <google/protobuf/util/message_differencer.h>

#include "registry.h"

namespace {

using google::protobuf::util::MessageDifferencer;

// A record with zero-valued fields set on purpose and a security descriptor holding only the
// password, so tests can see that explicit zeros stay present.
brel::data::User SessionUser()
{
    brel::data::User user;
    user.set_user_id(17);
    user.set_user_group_id(0);
    user.set_user_name("6B86B273FF34FCE19D6B804EFF5A3F5747ADA4EAA22F1D49C01E52DDB7875B4B");
    user.set_user_email_address("ada@example.org");
    user.set_user_properties(0x5);
    user.set_user_folder_id(101);
    user.set_user_message_folder_id(102);
    user.mutable_user_security_descriptor()->set_password("ENCODED");
    return user;
}

TEST(Registry, AFreshRegistryHoldsNoUser)
{
    const Registry registry;
    EXPECT_EQ(registry.getUserName(), "");
    EXPECT_EQ(registry.getUserPassword(), "");
    // A byte size of 0 means no field is set at all.
    EXPECT_EQ(registry.getUser().ByteSizeLong(), 0U);
}

TEST(Registry, SetUserCopiesTheRecordWholeAndReplacesTheOldOne)
{
    Registry registry;
    brel::data::User previous;
    previous.set_user_last_name("Previous");
    previous.set_user_description("kept only until replaced");
    // The previous record sets fields SessionUser leaves unset, so their absence afterwards shows
    // the record was replaced, not merged.
    registry.setUser(previous);

    const brel::data::User user = SessionUser();
    registry.setUser(user);
    EXPECT_TRUE(MessageDifferencer::Equals(registry.getUser(), user));
    EXPECT_FALSE(registry.getUser().has_user_last_name());
    // user_group_id was set to 0 and must still count as present after the copy.
    EXPECT_TRUE(registry.getUser().has_user_group_id());
    EXPECT_EQ(registry.getUserName(), user.user_name());
    EXPECT_EQ(registry.getUserPassword(), "ENCODED");
}

TEST(Registry, ClearLeavesEveryFieldAbsent)
{
    Registry registry;
    registry.setUser(SessionUser());
    registry.setUserPassword("NEWER");
    registry.clear();
    EXPECT_EQ(registry.getUser().ByteSizeLong(), 0U);
    // The descriptor itself must be gone, not merely emptied.
    EXPECT_FALSE(registry.getUser().has_user_security_descriptor());
    EXPECT_EQ(registry.getUserPassword(), "");
    EXPECT_EQ(registry.getUserName(), "");
}

TEST(Registry, SetUserPasswordCreatesADescriptorHoldingOnlyThePassword)
{
    Registry registry;
    // getUser hands out the held record for change here, since the id set on it is read back
    // below.
    registry.getUser().set_user_id(3);
    registry.setUserPassword("ENCODED");
    ASSERT_TRUE(registry.getUser().has_user_security_descriptor());
    brel::data::SecurityDescriptor expected;
    expected.set_password("ENCODED");
    EXPECT_TRUE(MessageDifferencer::Equals(registry.getUser().user_security_descriptor(), expected));
    // Setting the password leaves the rest of the record as it was.
    EXPECT_EQ(registry.getUser().user_id(), 3);
}

TEST(Registry, SetUserPasswordKeepsTheRestOfAnExistingDescriptor)
{
    Registry registry;
    brel::data::User user = SessionUser();
    // An extra descriptor field, to show that setUserPassword writes only the password into an
    // existing descriptor.
    user.mutable_user_security_descriptor()->set_audits(0x401);
    registry.setUser(user);
    registry.setUserPassword("REPLACED");
    EXPECT_EQ(registry.getUserPassword(), "REPLACED");
    EXPECT_EQ(registry.getUser().user_security_descriptor().audits(), 0x401U);
}

TEST(Registry, AnEmptyDescriptorReadsAsNoPassword)
{
    Registry registry;
    // Creates an empty descriptor in the held record; its unset password reads as "".
    registry.getUser().mutable_user_security_descriptor();
    EXPECT_EQ(registry.getUserPassword(), "");
}

TEST(Registry, SetUserNameSetsTheHash)
{
    Registry registry;
    registry.setUserName("ABC");
    // The name is stored as given: "ABC" reads back unchanged.
    EXPECT_EQ(registry.getUserName(), "ABC");
}

TEST(Registry, TheProcessWideInstanceIsOneAndUpdatesInPlace)
{
    // ACE_Null_Mutex takes no lock. Both calls must give the same object, shared by every test in
    // the process, which is why this test clears it at the end.
    Registry* first = ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
    Registry* second = ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
    ASSERT_EQ(first, second);
    first->setUser(SessionUser());
    second->getUser().set_user_email_address("new@example.org");
    EXPECT_EQ(first->getUser().user_email_address(), "new@example.org");
    first->clear();
    EXPECT_EQ(second->getUser().ByteSizeLong(), 0U);
}

TEST(RegistryDeathTest, RefusesAnEmptyPasswordOrName)
{
    Registry registry;
    // The second argument is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(registry.setUserPassword(""), "assertion failed for '! userPassword.empty\\(\\)'");
    EXPECT_DEATH(registry.setUserName(""), "assertion failed for '! userName.empty\\(\\)'");
}

}  // namespace
