// Random numbers: inclusive integer ranges, real ranges in either order, and
// repeatable sequences.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

#include "platform/random.h"
#include "vantor.h"

TEST(RandomTest, RandIncludesBothEndsInEitherOrder) {
    SeedRnd(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int value = i % 2 ? Rand(3, -2) : Rand(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Rand(5, 5), 5);
}

TEST(RandomTest, RndStaysBetweenItsBounds) {
    SeedRnd(11);
    for (int i = 0; i < 1000; ++i) {
        const double unit = Rnd();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        const double reversed = Rnd(2, -2);
        ASSERT_GE(reversed, -2.0);
        ASSERT_LE(reversed, 2.0);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    SeedRnd(42);
    const int first = Rand(0, 1000000);
    const double second = Rnd();
    SeedRnd(42);
    EXPECT_EQ(Rand(0, 1000000), first);
    EXPECT_EQ(Rnd(), second);
}

// Rand spells out its range reduction so every C++ library draws the same
// numbers; it must stay the one native builds had from GCC's library, including
// the redraws of wide ranges and the whole 32-bit range.
TEST(RandomTest, RandDrawsWhatGccsDistributionDraws) {
    // Just over half the 32-bit values: nearly half the draws are thrown away.
    const int ranges[][2] = {
        {0, 1}, {-2, 3}, {0, 1000000}, {INT_MIN / 2 - 7, INT_MAX / 2 + 9}, {INT_MIN, INT_MAX},
        {5, 5}};
    for (const auto& r : ranges) {
        SeedRnd(2024);
        std::mt19937 reference(2024);
        std::uniform_int_distribution<long long> gcc(r[0], r[1]);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(Rand(r[0], r[1]), gcc(reference)) << r[0] << ".." << r[1] << " draw " << i;
    }
}
