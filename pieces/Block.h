#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "pieces/BlockType.h"
#include "pieces/Direction.h"
#include "pieces/Element.h"

class Bonus;
class Cell;

// A piece that stands on a cell: it drops onto it, lifts off it, slides along a row or column pushing
// the blocks ahead of it and sweeps up the shards in its lane. It never rewrites cell links itself;
// the board does that after a slide, from where the blocks really stand.
class Block : public Element {
public:
    BlockType Type() const { return _type; }
    Cell* GetCell() const;
    void SetCell(Cell* cell);

    Event<> Moving;
    Event<> Moved;

    // Fade in while dropping to height 0.
    WaitHandle Pull();
    // Fade out while rising to height 5; raises nothing and destroys nothing.
    WaitHandle PopSilient();

    // Called at the start of every fade with the target alpha.
    virtual void OnAnimateFade(float alpha);
    // Any block but the voxel loses the shard it runs over.
    virtual void CollectBonus(Bonus& bonus);
    // Slides to the cell along the axis, pushing blocksToPush (nearest first) ahead. Takes
    // 0.25 s per cell times the move time.
    virtual WaitHandle Move(Cell& cell, std::vector<Block*> blocksToPush, Axis axis, AxisSide side);

    // The lane sweep over the given shards; stopping runs one last test at the final position first.
    void StartCollectingBonuses(const std::vector<Bonus*>& bonuses, Axis axis, AxisSide side);
    void StopCollectingBonuses();
    // The free sweep over every shard of the board, while shards fly to the block.
    void StartFreeCollectingBonuses();
    void StopFreeCollectingBonuses();
    // The board's shard list, read at every step of the free sweep; the board gives it to its voxel.
    // Without one the free sweep finds nothing.
    void SetBoardBonuses(std::function<std::vector<Bonus*>()> boardBonuses) { _boardBonuses = std::move(boardBonuses); }

    float MoveTime() const { return _moveTime; }
    Ease MoveEase() const { return _moveEase; }
    void SetMove(float moveTime, Ease moveEase)
    {
        _moveTime = moveTime;
        _moveEase = moveEase;
    }

protected:
    struct LaneSweep;

    // Fades to alpha a while moving to height y.
    WaitHandle AnimateFade(float y, float a);
    void SweepLane(LaneSweep& sweep);
    void SweepFree();
    Routine LaneSweepRoutine(std::shared_ptr<LaneSweep> sweep);
    Routine FreeSweepRoutine();

    BlockType _type = BlockType::Simple;
    Ref<Cell> _cell;
    Ease _moveEase = Ease::OutQuad;
    float _moveTime = 1.0f;
    std::shared_ptr<LaneSweep> _startCollectingBonusesEnumerator;
    WaitHandle _startFreeCollectingRoutine;
    std::function<std::vector<Bonus*>()> _boardBonuses;
};
