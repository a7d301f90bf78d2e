/*
 * Checks the bounds of random ranges for integers and reals, and that a seed fixes the sequence.
 * Each loop seeds first, so a failure repeats on the next run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using engine::Random;

TEST(Random, IntegerRangeExcludesTheUpperBound) {
    Random::seed(3);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(2, 5);
        EXPECT_GE(v, 2);
        EXPECT_LT(v, 5);
        sawLow |= v == 2;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(Random::range(4, 4), 4);
    // With the bounds swapped, results still lie from 2 up to but not including 5.
    int back = Random::range(5, 2);
    EXPECT_GE(back, 2);
    EXPECT_LT(back, 5);
}

TEST(Random, RealRangeIncludesBothEnds) {
    Random::seed(4);
    for (int i = 0; i < 2000; ++i) {
        float v = Random::range(1.0f, 2.0f);
        EXPECT_GE(v, 1.0f);
        EXPECT_LE(v, 2.0f);
    }
    // Swapped real bounds still give a value between them.
    float back = Random::range(2.0f, 1.0f);
    EXPECT_GE(back, 1.0f);
    EXPECT_LE(back, 2.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random::seed(42);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::range(0, 1000));
    Random::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::range(0, 1000), a[static_cast<std::size_t>(i)]);
}
