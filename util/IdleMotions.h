#pragma once
#include <vector>

#include "engine/routine/WaitHandle.h"
#include "engine/tween/Tween.h"

// The game view's idle looks: motions that only dress what is on screen and change nothing in play (a
// block's colour drift, the shards' float, the bombs' and stones' pulses, the power badge's rock and bob,
// the next block's pulse, the level badge's swim). While a screen or a dialog covers the view they hold
// where they stand, so a window resting under it has nothing to draw and sleeps; uncovered, they go on
// from there. The screens say when the view is covered; the looks ask.
//
// A skin's flourish, played now and then, also rests once the player has left the game alone for
// RestAfter seconds, and comes back after the next press or key: a menu left open for the night asks
// nothing of the device. It rests only between flourishes, never mid-way.
class IdleMotions {
public:
    static constexpr double RestAfter = 15.0;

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
    // An endless look that also rests (a skin's ticking hands, turning spirals, breathing): held as by
    // Hold under a covering screen, and paused at a loop's end while the player leaves the game alone,
    // going on from there at the next press or key.
    Tween HoldAndRest(Tween endless);
    // Stops an endless loop at the end of its `loops`-th loop (a yoyo of an even count: where it began).
    // Still an endless loop to the screens, not a transition a tap would wait for.
    static Tween StopAfterLoops(Tween endless, int loops);
    // The looks' tweens held now.
    int HeldCount() const;

    // Once a frame, from the screens: the game time, and whether the player pressed, held or let go of
    // something in this frame. A scene without screens never rests its flourishes.
    void Watch(double now, bool playerActed);
    // A flourish may start now: the view is not covered and the player acted within RestAfter.
    bool MayFlourish(double now) const;
    // Completes when a flourish may start again (already complete when one may now).
    WaitHandle UntilMayFlourish(double now);

private:
    void Forget();
    void WakeResting();

    bool _covered = false;
    std::vector<Tween> _tweens;
    WaitHandle _uncovered;
    std::vector<Tween> _resting;
    bool _watched = false;
    double _now = 0.0;
    double _lastAct = 0.0;
    WaitHandle _mayFlourish;
};
