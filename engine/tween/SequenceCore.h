#pragma once
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

// The timeline behind a Sequence handle (see Sequence.h for the rules game code relies on).
class SequenceCore final : public TweenCore {
public:
    SequenceCore();
    ~SequenceCore() override;

    void Insert(double time, const std::shared_ptr<TweenCore>& tween);
    void Append(const std::shared_ptr<TweenCore>& tween) { Insert(_duration, tween); }
    void Join(const std::shared_ptr<TweenCore>& tween) { Insert(_lastTime, tween); }
    void InsertCallback(double time, Callback callback);
    void AppendCallback(Callback callback) { InsertCallback(_duration, std::move(callback)); }
    void AppendInterval(double interval);
    void PrependInterval(double interval);

    bool TargetsAlive() const override;
    void VisitTargets(const std::function<void(const Object&)>& visit) const override;
    void ReleaseCallbacks() override;
    bool IsSequence() const override { return true; }
    // Between children (an interval), the time to the next child or callback, or to the loop's end.
    // Sequences played backwards (yoyo) or through an ease report 0: their gaps are not measured.
    double SecondsUntilMove() const override;
    void SetFrom(const TweenValue* value) override;

protected:
    void Startup() override {}
    void Apply(std::int64_t loop, double eased) override;
    bool SupportsIncremental() const override { return false; }
    void EndChildren(bool callOnKill) override;
    void RewindValue() override;

private:
    struct Entry {
        double time;
        double end;                        // the time it ends (its own time for a callback)
        std::shared_ptr<TweenCore> tween;  // or a callback
        Callback callback;
        std::int64_t firedLoop = -1;
    };
    void Add(Entry entry);
    void CheckOpen() const;
    void RewindEntries();
    void Visit(double time, std::int64_t loop, bool forward);
    double NextBoundary(double from, double to, bool forward) const;

    std::vector<Entry> _entries;  // sorted by time, insertion order among equal times
    double _lastTime = 0.0;
    double _position = 0.0;  // the eased playhead last shown
    std::int64_t _appliedLoop = -1;
};
