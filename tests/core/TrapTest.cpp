#include "core/ProcessState.h"
#include "core/Trap.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(Trap, ReturnsTheDefaultAndCountsTheError)
{
    Process() = ProcessState{};
    const int result = ZxTrap("Divide", "z_Test", []() -> int { throw std::out_of_range("index"); }, 3);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Process().ErrorCount, 1);
    EXPECT_EQ(ZxTrap("Ok", "z_Test", [] { return 5; }), 5);
    EXPECT_EQ(Process().ErrorCount, 1);
}
