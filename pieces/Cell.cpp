/*
 * Keeps a cell's links to its block and neighbours and runs its colour pulse. AnimateToWaveColor
 * tweens the material to the wave colour and starts ResetColorRoutine, which waits and then tweens
 * back; _tween and _resetColorRoutine hold the running pair so that a new pulse can replace both.
 */
#include "pieces/Cell.h"

#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "pieces/Block.h"

namespace {
constexpr float ResetDelay = 3.0f;
constexpr float ResetDuration = 3.0f;
}

void Cell::Awake() { _neighbours = {_forward, _backward, _left, _right}; }

void Cell::SetBlock(Block* block) { _block = block; }

void Cell::SetRenderer(MeshRenderer* renderer) { _renderer = renderer; }

void Cell::SetLinks(Cell* forward, Cell* backward, Cell* left, Cell* right)
{
    _forward = forward;
    _backward = backward;
    _left = left;
    _right = right;
    _neighbours = {_forward, _backward, _left, _right};
}

void Cell::SetColors(const glm::vec4& defaultColor, const glm::vec4& waveColor)
{
    _defaultColor = defaultColor;
    _waveColor = waveColor;
}

bool Cell::IsNeighbour(const Cell& cell) const
{
    return &cell == _forward || &cell == _backward || &cell == _left || &cell == _right;
}

// Gives an empty tween when the cell has no renderer, which is why the pulse tests it before
// adding a callback.
Tween Cell::TweenColor(const glm::vec4& color, float duration)
{
    MeshRenderer* renderer = _renderer.Get();
    if (!renderer)
        return {};
    Material* material = &renderer->material();
    return Tweens::To(
        *this, [material] { return material->Color(); }, [material](const glm::vec4& c) { material->SetColor(c); },
        color, duration);
}

void Cell::AnimateToWaveColor(float duration)
{
    // A second pulse cancels the pending reset, so the cell stays lit until the last pulse has passed.
    if (_resetColorRoutine.IsRunning()) {
        _tween.Kill();
        _resetColorRoutine.Stop();
    }
    _tween = TweenColor(_waveColor, duration);
    if (_tween)
        _tween.OnComplete([this] { _tween = {}; });
    _resetColorRoutine = StartRoutine(ResetColorRoutine(duration));
}

Routine Cell::ResetColorRoutine(float duration)
{
    // The wait includes the fade to the wave colour: with a duration of 0.5 the way back starts
    // after 3.5 s, 3 s after that colour is reached, and ends at 6.5 s.
    co_await Wait::Seconds(duration + ResetDelay);
    _tween = TweenColor(_defaultColor, ResetDuration);
    co_await _tween;
    _tween.Kill();
    _tween = {};
    _resetColorRoutine = {};
}
