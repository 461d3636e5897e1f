#pragma once

// How a looping tween starts its next loop.
enum class LoopType {
    Restart,      // from the start value again
    Yoyo,         // every other loop plays backwards, end to start
    Incremental,  // each loop goes on from where the last one ended, by the same change
};
