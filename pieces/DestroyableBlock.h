#pragma once
#include "engine/routine/WaitHandle.h"
#include "engine/tween/Tween.h"
#include "pieces/Block.h"

class Template;
class Transform;

// A block that blast waves and line pops can destroy: simple blocks, bombs and stones.
class DestroyableBlock : public Block {
public:
    // The default pops the block for good.
    virtual WaitHandle TakeDamage();

    struct Factory {
        // A copy of the template under the container, 5 units above the cell, fully transparent and
        // already linked to the cell both ways. The caller places it or pulls it.
        static DestroyableBlock& Create(const Template& blockTemplate, Cell& cell, float animationDuration,
                                        Ease animationEase, float moveDuration, Ease moveEase, Transform& container);
    };

protected:
    void OnDestroy() override;

    // The looping idle animation, killed with the block.
    Tween _onDestroyTween;
};
