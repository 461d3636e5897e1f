#pragma once
#include <glm/glm.hpp>

#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "pieces/NeighboursCells.h"

class Block;
class MeshRenderer;

// One of the 25 squares of the board. It knows the block standing on it (the voxel counts as a block)
// and its four neighbours, and pulses its colour when a blast wave runs over it.
class Cell : public Component {
public:
    glm::ivec3 Position() const { return _position; }
    Block* GetBlock() const { return _block.Get(); }
    void SetBlock(Block* block);
    bool IsEmpty() const { return _block.Get() == nullptr; }
    const NeighboursCells& Neighbours() const { return _neighbours; }

    bool IsNeighbour(const Cell& cell) const;
    // The colour pulse of a cell touched by a blast wave; a second pulse cancels the pending reset.
    void AnimateToWaveColor(float duration);

    // Scene data, set while the board is laid out and before the cell is created.
    void SetPosition(glm::ivec3 position) { _position = position; }
    void SetLinks(Cell* forward, Cell* backward, Cell* left, Cell* right);
    void SetRenderer(MeshRenderer* renderer);
    void SetColors(const glm::vec4& defaultColor, const glm::vec4& waveColor);
    const glm::vec4& DefaultColor() const { return _defaultColor; }
    const glm::vec4& WaveColor() const { return _waveColor; }

protected:
    void Awake() override;

private:
    Routine ResetColorRoutine(float duration);
    Tween TweenColor(const glm::vec4& color, float duration);

    Ref<MeshRenderer> _renderer;
    glm::vec4 _defaultColor{0.169f, 0.184f, 0.227f, 1.0f};
    glm::vec4 _waveColor{1.0f, 0.541f, 0.239f, 1.0f};
    Tween _tween;
    WaitHandle _resetColorRoutine;
    glm::ivec3 _position{0};
    Ref<Block> _block;
    Cell* _forward = nullptr;
    Cell* _backward = nullptr;
    Cell* _left = nullptr;
    Cell* _right = nullptr;
    NeighboursCells _neighbours;
};
