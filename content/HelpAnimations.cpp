#include "content/HelpAnimations.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "board/CameraController.h"
#include "content/PieceTemplates.h"
#include "engine/render/Mesh.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "pieces/ColoredDestroyableBlock.h"

namespace {
using Parts = std::vector<SoftwareRaster::Part>;

constexpr glm::vec4 CellColor{0.169f, 0.184f, 0.227f, 1.0f};
constexpr glm::vec4 WaveColor{1.0f, 0.541f, 0.239f, 1.0f};
constexpr glm::vec4 GridColor{0.55f, 0.60f, 0.72f, 1.0f};
constexpr glm::vec4 TouchColor{1.0f, 1.0f, 1.0f, 0.55f};
constexpr glm::vec4 TrailColor{1.0f, 1.0f, 1.0f, 0.4f};
// A little more than the board's diagonal, so its corners and the pieces on them stay inside.
constexpr float UnitsAcross = 7.6f;

// How much of a block's wandering glow the flat pictures lay over its body, per unit of its edge visibility.
constexpr float PointGlow = 0.6f;

// The template's meshes and colours, read from a copy made under an inactive holder: its components
// never wake, and the copy is gone before anything draws. On the board a block's shader lights its body
// with the block's glow colour (the bomb's red); the pictures give the body that glow as a flat share.
Parts CaptureTemplate(const Template& piece)
{
    GameObject& holder = GameObject::Create("HelpAnimationModel");
    holder.SetActive(false);
    GameObject& copy = piece.Instantiate(&holder.transform());
    Parts parts = SoftwareRaster::Capture(copy);
    if (const auto* block = copy.GetComponent<ColoredDestroyableBlock>(); block && !parts.empty())
        // The body is the first model a block template adds.
        parts.front().emission += glm::vec3(block->PointColor()) * (PointGlow * block->EdgeVisibility());
    GameObject::DestroyImmediate(&holder);
    return parts;
}

struct Pieces {
    Parts simple = CaptureTemplate(PieceTemplates::Simple());
    Parts bomb = CaptureTemplate(PieceTemplates::Bomb());
    Parts stone = CaptureTemplate(PieceTemplates::Stone());
    Parts shard = CaptureTemplate(PieceTemplates::Shard());
    Parts voxel = CaptureTemplate(PieceTemplates::Voxel());
};

float Smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// How far t is through [from, to], clamped.
float Phase(float t, float from, float to) { return std::clamp((t - from) / (to - from), 0.0f, 1.0f); }

// One picture of the board: cells first, then pieces, then what is see-through.
class Frame {
public:
    Frame() : _raster(HelpAnimations::FrameSize, HelpAnimations::FrameSize, 2)
    {
        _raster.SetView(Transform::Euler({CameraController::Pitch, CameraController::Yaw, 0.0f}), {0.0f, 0.35f, 0.0f},
                        UnitsAcross);
        _raster.SetLight({-0.35f, 1.0f, -0.55f});
    }

    // The 25 cells on the grid's lines; `wave(x, z)` from 0 (resting colour) to 1 (the wave's colour).
    Frame& Cells(const std::function<float(int, int)>& wave)
    {
        static const auto tile = Mesh::Plane(0.94f, 0.94f);
        static const auto grid = Mesh::Plane(5.06f, 5.06f);
        _raster.DrawMesh(*grid, At({0.0f, -0.01f, 0.0f}), GridColor);
        for (int z = -2; z <= 2; ++z)
            for (int x = -2; x <= 2; ++x)
                _raster.DrawMesh(*tile, At({x, 0.0f, z}), glm::mix(CellColor, WaveColor, wave(x, z)));
        return *this;
    }
    Frame& Piece(const Parts& parts, glm::vec3 at, float scale = 1.0f, float alpha = 1.0f)
    {
        if (scale > 0.0f && alpha > 0.0f)
            _raster.DrawParts(parts, glm::scale(At(at), glm::vec3(scale)), alpha);
        return *this;
    }
    // A see-through white tile on a cell: where the finger's swipe passed.
    Frame& Trail(glm::vec2 cell, float alpha)
    {
        static const auto tile = Mesh::Plane(0.94f, 0.94f);
        _raster.DrawMesh(*tile, At({cell.x, 0.01f, cell.y}), {glm::vec3(TrailColor), TrailColor.w * alpha});
        return *this;
    }
    // The fingertip hovering over the board, and a ring on the board that grows while it holds.
    Frame& Touch(glm::vec3 at)
    {
        static const auto tip = Mesh::Sphere(0.28f, 16, 10);
        _raster.DrawMesh(*tip, At(at), TouchColor);
        return *this;
    }
    Frame& Ring(glm::vec2 cell, float radius, float alpha)
    {
        static const auto disc = Mesh::Cylinder(1.0f, 0.02f, 32);
        if (radius > 0.0f)
            _raster.DrawMesh(*disc, glm::scale(At({cell.x, 0.02f, cell.y}), {radius, 1.0f, radius}),
                             {1.0f, 1.0f, 1.0f, 0.45f * alpha});
        return *this;
    }
    UiSprite Make(const std::string& name) const { return UiSprite{_raster.MakeTexture(name)}; }

private:
    static glm::mat4 At(glm::vec3 at) { return glm::translate(glm::mat4(1.0f), at); }

    SoftwareRaster _raster;
};

auto NoWave()
{
    return [](int, int) { return 0.0f; };
}

// The voxel slides right over two empty cells and pushes the block to the border.
void SwipeFrame(const Pieces& pieces, Frame& frame, float t)
{
    const float slide = Smooth(Phase(t, 0.15f, 0.8f));
    const float voxelX = -2.0f + 3.0f * slide;
    frame.Cells(NoWave());
    for (int x = -2; x < static_cast<int>(std::floor(voxelX)) + 1 && t < 0.95f; ++x)
        frame.Trail({x, 0.0f}, 1.0f - Phase(t, 0.8f, 0.95f));
    frame.Piece(pieces.stone, {2.0f, 0.0f, 2.0f}).Piece(pieces.bomb, {-1.0f, 0.0f, -2.0f});
    frame.Piece(pieces.simple, {std::max(0.0f, voxelX + 1.0f), 0.0f, 0.0f});
    frame.Piece(pieces.voxel, {voxelX, 0.0f, 0.0f});
    if (t < 0.85f)
        frame.Touch({voxelX + 0.4f, 1.6f, 0.4f});
}

// The finger stays down on the voxel, a ring fills, and the power carries the voxel to another cell.
void HoldFrame(const Pieces& pieces, Frame& frame, float t)
{
    const float fill = Phase(t, 0.0f, 0.35f);
    const float away = Smooth(Phase(t, 0.4f, 0.65f));
    const float back = Smooth(Phase(t, 0.65f, 0.9f));
    frame.Cells([back](int x, int z) { return x == 2 && z == -1 ? 0.6f * (1.0f - back) : 0.0f; });
    frame.Piece(pieces.simple, {-1.0f, 0.0f, 1.0f})
        .Piece(pieces.simple, {1.0f, 0.0f, 1.0f})
        .Piece(pieces.stone, {-2.0f, 0.0f, -2.0f});
    frame.Ring({0.0f, 0.0f}, 0.7f * fill, 1.0f - away);
    frame.Piece(pieces.voxel, {0.0f, 0.25f * away, 0.0f}, 1.0f - 0.6f * away, 1.0f - away);
    frame.Piece(pieces.voxel, {2.0f, 0.25f * (1.0f - back), -1.0f}, 0.4f + 0.6f * back, back);
    if (t < 0.6f)
        frame.Touch({0.3f, 1.6f, 0.3f});
}

// The voxel pushes a block into the gap of a row; the full row pops and leaves a shard on every cell.
void LinePopFrame(const Pieces& pieces, Frame& frame, float t)
{
    const float push = Smooth(Phase(t, 0.05f, 0.35f));
    const float pop = Phase(t, 0.4f, 0.7f);
    const float shards = Phase(t, 0.6f, 0.8f);
    frame.Cells([pop](int, int z) { return z == 0 ? std::sin(pop * 3.14159f) : 0.0f; });
    frame.Piece(pieces.stone, {2.0f, 0.0f, -1.0f});
    const float blockZ = 1.0f - push;
    for (int x = -2; x <= 1; ++x)
        frame.Piece(pieces.simple, {x, 0.0f, 0.0f}, 1.0f - 0.6f * pop, 1.0f - pop);
    frame.Piece(pieces.simple, {2.0f, 0.0f, blockZ}, 1.0f - 0.6f * pop, 1.0f - pop);
    for (int x = -2; x <= 2; ++x)
        frame.Piece(pieces.shard, {x, 0.45f + 0.1f * std::sin(t * 9.0f + x), 0.0f}, shards, shards);
    frame.Piece(pieces.voxel, {2.0f, 0.0f, 2.0f - push});
}

// A full row with a bomb detonates it; its wave runs up the bomb's column, sets off the second bomb,
// and that one's wave runs along its own row, cracking the stone and popping the block.
void BombChainFrame(const Pieces& pieces, Frame& frame, float t)
{
    const float rowPop = Phase(t, 0.1f, 0.3f);
    const float firstWave = Phase(t, 0.15f, 0.45f);  // from z = 0 up and down the column x = 0
    const float secondBomb = Phase(t, 0.45f, 0.55f);
    const float secondWave = Phase(t, 0.55f, 0.85f);  // from x = 0 along the row z = 2
    frame.Cells([=](int x, int z) {
        float wave = 0.0f;
        if (x == 0 && firstWave > 0.0f && firstWave < 1.0f)
            wave = std::max(wave, 1.0f - std::abs(firstWave * 2.0f - static_cast<float>(std::abs(z))));
        if (z == 2 && secondWave > 0.0f && secondWave < 1.0f)
            wave = std::max(wave, 1.0f - std::abs(secondWave * 2.0f - static_cast<float>(std::abs(x))));
        return std::clamp(wave, 0.0f, 1.0f);
    });
    for (int x = -2; x <= 2; ++x) {
        const Parts& piece = x == 0 ? pieces.bomb : pieces.simple;
        frame.Piece(piece, {x, 0.0f, 0.0f},
                    (1.0f - 0.6f * rowPop) * (x == 0 ? 1.0f + 0.2f * std::sin(rowPop * 3.14159f) : 1.0f),
                    1.0f - rowPop);
        frame.Piece(pieces.shard, {x, 0.45f, 0.0f}, rowPop, rowPop);
    }
    frame.Piece(pieces.bomb, {0.0f, 0.0f, 2.0f}, (1.0f + 0.25f * secondBomb) * (1.0f - 0.6f * secondWave),
                1.0f - secondWave);
    frame.Piece(pieces.shard, {0.0f, 0.45f, 2.0f}, secondWave, secondWave);
    const float blockHit = Phase(secondWave, 0.6f, 1.0f);
    frame.Piece(pieces.simple, {2.0f, 0.0f, 2.0f}, 1.0f - 0.6f * blockHit, 1.0f - blockHit);
    frame.Piece(pieces.shard, {2.0f, 0.45f, 2.0f}, blockHit, blockHit);
    // The stone survives its first hit, a little smaller.
    frame.Piece(pieces.stone, {-2.0f, 0.0f, 2.0f}, 1.0f - 0.12f * blockHit);
    frame.Piece(pieces.voxel, {-2.0f, 0.0f, -2.0f});
}

struct Drawing {
    std::unique_ptr<Pieces> pieces;
    std::vector<HelpAnimations::Animation> animations{
        {"swipe", {}}, {"hold", {}}, {"line pop", {}}, {"bomb chain", {}}};
    std::size_t next = 0;
};

Drawing& State()
{
    static Drawing drawing;
    return drawing;
}
}

bool HelpAnimations::DrawNextFrame()
{
    using Draw = void (*)(const Pieces&, Frame&, float);
    static constexpr Draw draws[] = {SwipeFrame, HoldFrame, LinePopFrame, BombChainFrame};
    Drawing& drawing = State();
    const std::size_t total = drawing.animations.size() * FramesPerAnimation;
    if (drawing.next >= total)
        return false;
    if (!drawing.pieces)
        drawing.pieces = std::make_unique<Pieces>();
    const std::size_t animation = drawing.next / FramesPerAnimation;
    const int index = static_cast<int>(drawing.next % FramesPerAnimation);
    const float t = static_cast<float>(index) / static_cast<float>(FramesPerAnimation - 1);
    Frame frame;
    draws[animation](*drawing.pieces, frame, t);
    Animation& made = drawing.animations[animation];
    made.frames.push_back(frame.Make("help " + made.name + " " + std::to_string(index)));
    if (++drawing.next == total)
        drawing.pieces.reset();
    return drawing.next < total;
}

const std::vector<HelpAnimations::Animation>& HelpAnimations::All()
{
    while (DrawNextFrame()) {
    }
    return State().animations;
}
