// Random numbers: inclusive integer ranges, real ranges in either order, and
// repeatable sequences.
#include <gtest/gtest.h>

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
