#pragma once

// How a rotation tween given in Euler degrees turns.
enum class RotateMode {
    Fast,           // the shortest way to the end rotation, never more than half a turn
    FastBeyond360,  // the Euler change is applied as it is: +360 about y makes one full turn
};
