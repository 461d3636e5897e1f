#pragma once
#include <vector>

#include "engine/routine/WaitHandle.h"
#include "engine/tween/Tween.h"

// The game view's idle looks: motions that only dress what is on screen and change nothing in play (a
// block's colour drift, the shards' float, the bombs' and stones' pulses, the power badge's rock and bob,
// the next block's pulse, the level badge's swim). While a screen or a dialog covers the view they hold
// where they stand, so a window resting under it has nothing to draw and sleeps; uncovered, they go on
// from there. The screens say when the view is covered; the looks ask.
class IdleMotions {
public:
    // The running engine's.
    static IdleMotions& Current();

    bool Covered() const { return _covered; }
    // Said after the frame's tweens have stepped: a tween let go then takes its next step with the next
    // frame's delta, not with the long one that follows a sleep.
    void SetCovered(bool covered);
    // A tween that only dresses the view: held while the view is covered (at once, if it is now).
    // Endless or not; an ended one is forgotten.
    Tween Hold(Tween tween);
    // Completes when the view is uncovered (already complete when it is not covered): a look's routine
    // waits on it, and the window sleeps meanwhile.
    WaitHandle Uncovered();
    // The looks' tweens held now.
    int HeldCount() const;

private:
    void Forget();

    bool _covered = false;
    std::vector<Tween> _tweens;
    WaitHandle _uncovered;
};
