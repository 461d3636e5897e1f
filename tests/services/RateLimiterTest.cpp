/*
 * Checks a limiter that keeps a separate token bucket for each key. The time is passed in with
 * each call, so the tests move through hours without waiting.
 */
#include "services/RateLimiter.h"

#include <gtest/gtest.h>

TEST(RateLimiterTest, EachKeyHasItsBurstAndRefillsAtItsRate)
{
    // Two tokens a second, at most three held.
    RateLimiter limiter(2, 3);
    const auto start = RateLimiter::Clock::time_point() + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("a", start));
    EXPECT_FALSE(limiter.Allow("a", start));
    EXPECT_DOUBLE_EQ(limiter.RetryAfter("a", start), 1);
    EXPECT_TRUE(limiter.Allow("b", start));
    // After 400 ms only 0.8 of a token is back, which is not enough; after 600 ms it is 1.2,
    // because the refused call took nothing.
    EXPECT_FALSE(limiter.Allow("a", start + std::chrono::milliseconds(400)));
    EXPECT_TRUE(limiter.Allow("a", start + std::chrono::milliseconds(600)));
    // Never more than the burst, however long a key waits.
    const auto later = start + std::chrono::hours(1);
    int allowed = 0;
    for (int i = 0; i < 10; ++i)
        allowed += limiter.Allow("a", later);
    EXPECT_EQ(allowed, 3);
}

TEST(RateLimiterTest, ForgetsFullBucketsAndTurnsOffAtZero)
{
    RateLimiter limiter(10, 2);
    const auto start = RateLimiter::Clock::time_point() + std::chrono::hours(1);
    for (int i = 0; i < 50; ++i)
        limiter.Allow("key" + std::to_string(i), start);
    EXPECT_EQ(limiter.Keys(), 50u);
    // Each of the 50 buckets lacks one token, which returns in 0.1 s at 10 a second. Five seconds
    // later they are all full, and this call drops them and leaves only its own key.
    limiter.Allow("late", start + std::chrono::seconds(5));
    EXPECT_EQ(limiter.Keys(), 1u);

    // A rate of 0 means no limit, so the burst of 1 does not count either.
    RateLimiter off(0, 1);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(off.Allow("a", start));
}
