#pragma once
#include "pieces/ColoredDestroyableBlock.h"

// A bomb pulses while it waits; in a full line, or hit by a wave, the board detonates it.
class BombBlock : public ColoredDestroyableBlock {
protected:
    void Start() override;
};
