#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "pieces/Direction.h"

class Bonus;
class Cell;
class DestroyableBlock;
class Element;
class Platform;
class Template;
class Transform;
class Voxel;

// What stands on the board: the voxel, the destroyable blocks in order of creation and the shards, and
// what happens to the lists when one of them pops. A popping block leaves its cell and the list, and
// leaves a shard there unless the board is being cleared; a shard that pops leaves its list.
class BoardPieces {
public:
    struct Settings {
        const Template* bonusTemplate = nullptr;
        Transform* bonusContainer = nullptr;
        Voxel* voxel = nullptr;
    };

    // The board raises BlockPopping and lends its block settings to the shards it makes.
    explicit BoardPieces(Platform& board);

    void SetSettings(const Settings& settings);

    Voxel* GetVoxel() const { return _voxel; }
    const Template& BonusTemplate() const { return *_bonusTemplate; }
    const std::vector<DestroyableBlock*>& Blocks() const { return _blocks; }
    std::vector<Bonus*>& Bonuses() { return _bonuses; }
    const std::vector<Bonus*>& Bonuses() const { return _bonuses; }

    // Lists the blocks at the end of the list; the board handles their popping from now on.
    void AddBlock(DestroyableBlock& block);
    void AddBlocks(const std::vector<DestroyableBlock*>& blocks);
    // Takes the block off the list (its cell and object are the caller's).
    void RemoveBlock(DestroyableBlock& block);

    Bonus& CreateBonus(const glm::ivec3& position);
    // The shard a destroyed block leaves on its cell: one object a cell, its count rising.
    void LeaveBonus(const Cell& cell);
    // The shards strictly ahead of the cell along that axis and side, in the same row or column.
    std::vector<Bonus*> BonusesAhead(const Cell& from, Axis axis, AxisSide side) const;
    // A block dropped on a shard removes it; nobody is credited.
    void CollectBonusesUnder(const Cell& cell);

    // While a line pops as a group its blocks raise no BlockPopping.
    void SetGroupPopping(bool popping) { _isGroupPopping = popping; }
    // While the board is being cleared popping blocks leave no shard.
    bool Clearing() const { return _clearing; }
    void SetClearing(bool clearing) { _clearing = clearing; }

private:
    void ListenToBlock(DestroyableBlock& block);
    void Block_Popping(Element& element);
    void Bonus_Popping(Element& element);

    Platform& _board;
    const Template* _bonusTemplate = nullptr;
    Transform* _bonusContainer = nullptr;
    Voxel* _voxel = nullptr;
    std::vector<DestroyableBlock*> _blocks;
    std::vector<Bonus*> _bonuses;
    bool _clearing = false;
    bool _isGroupPopping = false;
};
