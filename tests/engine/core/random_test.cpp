/*
 * Draws from fixed seeds, so a failure repeats, and checks the limits of whole and fractional
 * ranges and that equal seeds stay in step.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"

using engine::Random;

TEST(RandomTest, IntegerRangesExcludeTheHighEnd) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(random.range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty or reversed range gives back its low end: range(5, 2) is 5.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    std::set<int> negatives;
    for (int i = 0; i < 500; ++i) negatives.insert(random.range(-2, 0));
    EXPECT_EQ(negatives, (std::set<int>{-2, -1}));
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    Random random(11);
    float low = 1, high = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = random.range(2.5f, 3.5f);
        ASSERT_GE(v, 2.5f);
        ASSERT_LE(v, 3.5f);
        low = std::min(low, v - 2.5f);
        high = std::max(high, v - 2.5f);
    }
    // Of 200000 even draws, some 20 should land this close to an end.
    EXPECT_LT(low, 1e-4f);
    EXPECT_GT(high, 1 - 1e-4f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // |= does not short-circuit, so c draws once per turn and stays level with a.
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
