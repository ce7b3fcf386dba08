// The shared random generator: ranges, uniformity, and seeds that repeat.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/random.hpp"

using engine::Random;

// Checks the generator behind Random through its integer and float forms of range. Each test seeds
// it first, because its state lives behind static calls and carries over from earlier draws. The
// integer form leaves out its maximum, the float form may return both bounds, and seeding again
// restarts the sequence.
TEST(RandomTest, IntegerRangeExcludesItsMaximumAndCoversEveryValue) {
    Random::seed(7);
    std::array<int, 5> seen{};
    for (int i = 0; i < 5000; ++i) {
        const int r = Random::range(0, 5);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 5);
        ++seen[static_cast<std::size_t>(r)];
    }
    for (int n : seen)
        EXPECT_NEAR(n, 1000, 150) << "roughly uniform";
    EXPECT_EQ(Random::range(3, 3), 3) << "an empty range gives its minimum";
    EXPECT_EQ(Random::range(4, 1), 4);
    const int wide = Random::range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, FloatRangeIncludesBothBounds) {
    Random::seed(1);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float f = Random::range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random::seed(42);
    std::array<int, 8> a{};
    for (auto& v : a)
        v = Random::range(0, 1000);
    Random::seed(42);
    for (int v : a)
        EXPECT_EQ(Random::range(0, 1000), v);
    Random::seed(43);
    int same = 0;
    // Different seeds can still agree by chance: eight draws from 1000 values match about 0.008
    // times on average, so up to two matches are tolerated.
    for (int v : a)
        same += Random::range(0, 1000) == v;
    EXPECT_LT(same, 3);
}
