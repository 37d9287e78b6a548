/*
 * Checks network::IsValidPort on boundary values: the table expects true only for 1024, 8080 and
 * 65535, and false for the rest.
 */
#include <gtest/gtest.h>

#include "network.h"

namespace {

struct PortCase
{
    int port;
    bool valid;
};

class PortTest : public ::testing::TestWithParam<PortCase>
{
};

TEST_P(PortTest, AcceptsOnlyUnprivilegedPorts)
{
    EXPECT_EQ(network::IsValidPort(GetParam().port), GetParam().valid);
}

// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit in int before
// negation.
INSTANTIATE_TEST_SUITE_P(Edges, PortTest,
                         ::testing::Values(PortCase{1023, false}, PortCase{1024, true}, PortCase{8080, true},
                                           PortCase{65535, true}, PortCase{65536, false}, PortCase{0, false},
                                           PortCase{-1, false}, PortCase{-2147483647 - 1, false},
                                           PortCase{2147483647, false}));

}  // namespace
