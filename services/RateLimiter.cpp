/*
 * Limits calls per key with a token bucket: Allow spends one token, and Refill adds them back for
 * the time passed, up to the burst. Allow and RetryAfter hold the mutex while they call Refill or
 * Forget, which do not lock for themselves. A rate of zero or less turns the limit off.
 */
#include "services/RateLimiter.h"

#include <algorithm>
#include <cmath>

// A burst below 1 is raised to 1, or no bucket could ever hold the whole token Allow needs.
RateLimiter::RateLimiter(double perSecond, double burst) : _perSecond(perSecond), _burst(std::max(1.0, burst)) {}

void RateLimiter::Refill(Bucket& bucket, Clock::time_point now) const
{
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    // A time earlier than the last update changes nothing, so tokens are not taken back.
    if (seconds > 0) {
        bucket.tokens = std::min(_burst, bucket.tokens + seconds * _perSecond);
        bucket.updated = now;
    }
}

void RateLimiter::Forget(Clock::time_point now)
{
    // A full bucket says nothing a new one would not: drop it. Swept at most once a second.
    if (now - _lastSweep < std::chrono::seconds(1) && _buckets.size() < 100000)
        return;
    // Reached once a second has passed since the last sweep, or at once while 100000 or more keys
    // are held.
    _lastSweep = now;
    for (auto it = _buckets.begin(); it != _buckets.end();) {
        Refill(it->second, now);
        it = it->second.tokens >= _burst ? _buckets.erase(it) : std::next(it);
    }
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now)
{
    if (_perSecond <= 0)
        return true;
    std::lock_guard lock(_mutex);
    Forget(now);
    // A new key starts with a full bucket; a known one keeps its tokens.
    auto [it, added] = _buckets.try_emplace(key, Bucket{_burst, now});
    Bucket& bucket = it->second;
    Refill(bucket, now);
    if (bucket.tokens < 1)
        return false;
    bucket.tokens -= 1;
    return true;
}

double RateLimiter::RetryAfter(const std::string& key, Clock::time_point now)
{
    if (_perSecond <= 0)
        return 0;
    std::lock_guard lock(_mutex);
    const auto it = _buckets.find(key);
    if (it == _buckets.end())
        return 0;
    Refill(it->second, now);
    // Spends nothing. With 0.25 tokens at 0.5 per second, 0.75 / 0.5 = 1.5 is rounded up to 2
    // seconds.
    return it->second.tokens >= 1 ? 0 : std::ceil((1 - it->second.tokens) / _perSecond);
}

std::size_t RateLimiter::Keys()
{
    std::lock_guard lock(_mutex);
    return _buckets.size();
}
