/*
 * Tests for DbInt, an int wrapper in which zero is the null value: voidCol stores zero, and a
 * stored zero reads as absent. Its mutable int reference allows writes in place.
 */
#include <gtest/gtest.h>

#include "dbint.h"

namespace {

TEST(DbInt, ZeroIsNullSoAStoredZeroReadsAsAbsent)
{
    EXPECT_TRUE(DbInt(0).null());
    EXPECT_FALSE(DbInt(1).null());
    EXPECT_FALSE(DbInt(-1).null());
}

TEST(DbInt, VoidColSetsZero)
{
    DbInt value(12);
    value.voidCol();
    EXPECT_TRUE(value == 0);
    EXPECT_TRUE(value.null());
}

TEST(DbInt, WritesInPlaceThroughTheMutableReference)
{
    DbInt value(1);
    // The reference aliases the stored int, so both writes change value: 1 becomes 41, then 42.
    int& column = value;
    column = 41;
    ++static_cast<int&>(value);
    EXPECT_TRUE(value == 42);

    const DbInt copy(value);
    EXPECT_EQ(static_cast<int>(copy), 42);
}

TEST(DbInt, AssignsFromIntAndFromAnother)
{
    DbInt value(5);
    value = 6;
    EXPECT_TRUE(value == 6);
    value = DbInt(0);
    EXPECT_TRUE(value.null());
}

}  // namespace
