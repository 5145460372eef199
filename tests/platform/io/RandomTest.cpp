// The seeded random source: the same sequence for the same seed, and the bounds of its ranges.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/io/Random.h"

namespace {

using platform::Random;

// Checks a seeded random source by drawing numbers and comparing them. Drawing advances the
// generator it is given, so two calls on one object return successive stretches of its sequence;
// the tests therefore compare separate objects or seed again first. Fixed seeds make the range and
// spread checks give the same result on each run.
std::vector<std::uint32_t> Draw(Random& random, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextU32());
    return values;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random other(43);
    const auto first = Draw(a, 16);
    EXPECT_EQ(first, Draw(b, 16));
    EXPECT_NE(first, Draw(other, 16));
    a.Seed(42);
    EXPECT_EQ(Draw(a, 16), first) << "Seed starts the sequence over";
}

TEST(RandomTest, TheSequenceIsPinnedAcrossPlatforms) {
    // Seeded battles and tests depend on these exact numbers on every compiler and machine.
    Random random(1);
    EXPECT_EQ(Draw(random, 4),
              (std::vector<std::uint32_t>{0xf063dc4bu, 0xb1241f91u, 0xf842f2c2u, 0xa65b6d95u}));
    // These continue from the state the four draws above left behind, so the order of calls is
    // part of the pinned result.
    EXPECT_EQ(random.Range(0, 1000), 304);
    EXPECT_EQ(random.Range(-50, 50), 26);
    EXPECT_FLOAT_EQ(random.Value(), 0.129148617f);
}

TEST(RandomTest, IntegerRangesExcludeTheMaximum) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // Equality proves both sides: -2 is reachable, and 2 is the largest value although 3 was
    // passed.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(random.Range(9, 10), 9);
        // The width of this range is 2^32 - 1, which does not fit in an int.
        const int wide = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(RandomTest, AnEmptyRangeGivesItsMinimum) {
    Random random(3);
    // {5, 4} and {0, INT_MIN} are reversed ranges; they count as empty, and the bounds are not
    // swapped.
    const std::pair<int, int> cases[] = {{5, 5}, {5, 4}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
    for (const auto& [low, high] : cases) {
        EXPECT_EQ(random.Range(low, high), low) << low << ".." << high;
    }
}

TEST(RandomTest, IntegerRangesAreUnbiased) {
    Random random(11);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) ++counts[random.Range(0, 3)];
    for (int count : counts) {
        // The standard deviation of an even split is about 82 (the root of 30000 * 1/3 * 2/3), so
        // 400 is nearly five of them.
        EXPECT_NEAR(count, 10000, 400);
    }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    Random random(5);
    // Starting from the opposite ends lets the draws pull both bounds outwards.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float ranged = random.Range(-1.5f, 2.5f);
        ASSERT_GE(ranged, -1.5f);
        ASSERT_LE(ranged, 2.5f);
        // Unlike integer ranges, a reversed float range still yields values between its two
        // bounds.
        const float reversed = random.Range(2.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, TheSharedSourceCanBeReseeded) {
    Random& shared = Random::Shared();
    EXPECT_EQ(&shared, &Random::Shared());
    shared.Seed(99);
    const auto first = Draw(shared, 4);
    shared.Seed(99);
    EXPECT_EQ(Draw(shared, 4), first);
}

}  // namespace
