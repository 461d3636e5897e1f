#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets by key (an address, an account): each key may make `burst` requests at once and
// `perSecond` more each second after. A rate of 0 turns the limit off. The table forgets keys whose
// bucket has filled up again, so it stays small however many keys pass.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst);

    // True when the request may go on (and takes one token).
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());
    // Seconds until the key has a token again.
    double RetryAfter(const std::string& key, Clock::time_point now = Clock::now());
    std::size_t Keys();

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    void Refill(Bucket& bucket, Clock::time_point now) const;
    void Forget(Clock::time_point now);

    double _perSecond;
    double _burst;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
    Clock::time_point _lastSweep;
};
