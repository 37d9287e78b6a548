/*
 * Tests for DbId, a trivially copyable int wrapper with no default constructor. Its null value is
 * the smallest int and the root id is the next one up. It converts to, assigns from and compares
 * with plain ints.
 */
#include <type_traits>

#include <gtest/gtest.h>

#include "dbid.h"

namespace {

static_assert(std::is_trivially_copyable_v<DbId>);
// No default constructor, so every DbId must be built from an explicit value.
static_assert(!std::is_default_constructible_v<DbId>);

struct IdCase
{
    int id;
    bool null;
};

class DbIdNullTest : public ::testing::TestWithParam<IdCase>
{
};

// Only the smallest int reports null; root, zero and other negatives do not. Every value converts
// back to the same int.
TEST_P(DbIdNullTest, OnlyTheSmallestIntIsNull)
{
    const DbId id(GetParam().id);
    EXPECT_EQ(id.null(), GetParam().null);
    EXPECT_EQ(static_cast<int>(id), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Values, DbIdNullTest,
                         ::testing::Values(IdCase{-2147483647 - 1, true}, IdCase{DbId::m_RootId, false},
                                           IdCase{0, false}, IdCase{-1, false}, IdCase{1, false},
                                           IdCase{2147483647, false}));

TEST(DbId, NullAndRootAreTheTwoSmallestInts)
{
    EXPECT_EQ(DbId::m_NullId, -2147483647 - 1);
    EXPECT_EQ(DbId::m_RootId, -2147483647);
}

// voidCol sets the stored value to the null id, whatever it held before.
TEST(DbId, VoidColMakesTheIdNull)
{
    DbId id(42);
    id.voidCol();
    EXPECT_TRUE(id.null());
    EXPECT_TRUE(id == -2147483647 - 1);
}

TEST(DbId, AssignsAndComparesWithInts)
{
    DbId id(7);
    id = 9;
    EXPECT_TRUE(id == 9);
    EXPECT_FALSE(id != 9);
    EXPECT_TRUE(id != 7);

    const DbId other(DbId::m_NullId);
    id = other;
    EXPECT_TRUE(id.null());
    EXPECT_TRUE(id == other);
}

// &id yields an ordinary DbId pointer, so assigning an int through it changes the object.
TEST(DbId, AddressOfIsTheObjectItself)
{
    DbId id(3);
    DbId* address = &id;
    *address = 5;
    EXPECT_TRUE(id == 5);
}

}  // namespace
