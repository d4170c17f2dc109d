#include "core/Random.h"

#include <gtest/gtest.h>

namespace RandomTest_file {

TEST(GameRandTest, FollowsTheRunTimeSequence) {
    // The first numbers of the 15-bit generator seeded with 1 and with 2.
    GameSrand(1);
    EXPECT_EQ(GameRand(), 41);
    EXPECT_EQ(GameRand(), 18467);
    EXPECT_EQ(GameRand(), 6334);
    GameSrand(2);
    EXPECT_EQ(GameRand(), 45);
    EXPECT_EQ(GameRand(), 29216);
}

TEST(GameRandTest, CountsEveryDraw) {
    const uint64_t before = GameRandCount();
    for (int i = 0; i < 5; ++i) {
        const int32_t r = GameRand();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, kRandMax);
    }
    EXPECT_EQ(GameRandCount(), before + 5);
}

} // namespace RandomTest_file
