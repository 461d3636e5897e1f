/*
 * Rolls the die in quarter turns and walks the voxel as many steps as the top face says. Each Roll
 * first works out the next orientation, so the faces' corner colours and the turn can be tweened
 * side by side towards the same end. The power and the idle flourish move the same transform and
 * share one tween slot, so SuperPowerRoutine stops idling first and starts it again at the end.
 */
#include "powers/DicePower.h"

#include <algorithm>
#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "board/Platform.h"
#include "content/skins/DiceModel.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "pieces/Cell.h"
#include "pieces/Direction.h"
#include "pieces/Voxel.h"
#include "powers/DiceSide.h"
#include "util/SequenceExtensions.h"

void DicePower::BuildTemplate(GameObject& root)
{
    const DiceModel::Parts parts = DiceModel::Build(root);
    auto& power = root.AddComponent<DicePower>();
    for (std::size_t i = 0; i < parts.faces.size(); ++i) {
        auto& side = parts.faces[i].face->AddComponent<DiceSide>();
        side.SetSide(parts.faces[i].number);
        side.SetRenderer(parts.faces[i].renderer);
        power._sides[i] = &side;
    }
    power._topLeftColor = DiceModel::TopLeftColor;
}

void DicePower::Start()
{
    // Every face starts with its top-left corner lit and the other three dark.
    PaintCorners(0.0f);
    IdlingPower::Start();
}

void DicePower::OnDestroy()
{
    for (Tween& tween : _cornerTweens)
        tween.Kill();
    _moveTween.Kill();
}

void DicePower::PaintCorners(float duration)
{
    for (std::size_t i = 0; i < _sides.size(); ++i) {
        DiceSide* side = _sides[i];
        if (!side)
            continue;
        // Without a duration the corners are worked out from the die as it stands; the animated
        // path relies on CalculateRotatedSides having done that for the coming orientation.
        if (duration <= 0.0f) {
            side->CalculateCorners();
            side->SetTopLeftColor(_topLeftColor);
            const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
            side->SetTopRightColor(black);
            side->SetBottomLeftColor(black);
            side->SetBottomRightColor(black);
            continue;
        }
        _cornerTweens[i].Kill();
        _cornerTweens[i] = side->AnimateCorners(_topLeftColor, duration);
    }
}

int DicePower::TopSide() const
{
    const DiceSide* top = nullptr;
    float highest = 0.0f;
    for (const DiceSide* side : _sides) {
        if (!side)
            continue;
        // The first face is taken whatever its height, so positions below zero compare correctly;
        // with no faces the result is 0 and the voxel stays put.
        const float height = side->transform().Position().y;
        if (!top || height > highest) {
            top = side;
            highest = height;
        }
    }
    return top ? top->Side() : 0;
}

glm::quat DicePower::CalculateRotatedSides(RandomStream& random)
{
    Transform& die = transform();
    const glm::quat remembered = die.Rotation();
    const glm::vec3 axis = random.Range(0, 2) == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const float sign = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
    // The faces read their corners from their own world axes, so the die is really turned for a
    // moment and then put back. Multiplying on the left makes it a turn about a world axis,
    // however the die already lies.
    die.SetRotation(glm::angleAxis(glm::radians(90.0f * sign), axis) * remembered);
    for (DiceSide* side : _sides)
        if (side)
            side->CalculateCorners();
    const glm::quat rotated = die.Rotation();
    die.SetRotation(remembered);
    return rotated;
}

Tween DicePower::Roll(float duration, RandomStream& random)
{
    const glm::quat next = CalculateRotatedSides(random);
    PaintCorners(duration);
    SoundManager::Instance().PlayDiceSound();
    _moveTween = Tweens::RotateQuaternion(transform(), next, duration);
    return _moveTween;
}

Routine DicePower::SuperPowerRoutine()
{
    co_await StopIdling();
    _moveTween = Tweens::LocalMoveY(transform(), RiseHeight, RiseDuration);
    co_await _moveTween;
    // Each turn is awaited before the next is worked out, since the next orientation builds on the
    // rotation the die then has; eight take 8 * 0.15 = 1.2 seconds.
    for (int roll = 0; roll < Rolls; ++roll)
        co_await Roll(RollDuration, Random::Game());
    PlayDiceSoundAfter(LandSoundDelay);
    _moveTween = Tweens::LocalMoveY(transform(), 0.0f, LandDuration).SetEase(Ease::OutBounce);
    co_await _moveTween;
    co_await Wait::Seconds(AfterLanding);

    const int steps = TopSide();
    Platform& platform = Platform::Instance();
    for (int step = 0; step < steps; ++step) {
        ::Voxel* voxel = Voxel();
        // Looked up afresh each step, because the step before moved the voxel; if it is gone or
        // has no cell, the walk ends but idling still resumes.
        Cell* from = voxel ? voxel->GetCell() : nullptr;
        if (!from)
            break;
        const std::array<Direction, 4> all{Direction::Forward, Direction::Right, Direction::Backward, Direction::Left};
        // A step with nowhere to go is used up at once, without the pause.
        for (const Direction direction : SequenceExtensions::Shuffled(all).ToList()) {
            const Platform::Move move = platform.CalculateMove(direction, *from, false, false);
            if (!move.target)
                continue;
            co_await platform.MoveBlock(direction, *voxel, *move.target,
                                        move.blocksToPush.value_or(std::vector<Block*>{}));
            co_await Wait::Seconds(StepPause);
            break;
        }
    }
    StartIdling();
}

// The upper bound is excluded, so the rest is a whole number of seconds from 8 to 24.
float DicePower::IdleRestSeconds() { return static_cast<float>(Random::Looks().Range(IdleWaitMin, IdleWaitMax)); }

Routine DicePower::FlourishRoutine()
{
    _moveTween = Tweens::LocalMoveY(transform(), RiseHeight, RiseDuration);
    co_await _moveTween;
    // How the die idles is a look: it never shifts the game's own choices.
    co_await Roll(IdleRollDuration, Random::Looks());
    _moveTween = Tweens::LocalMoveY(transform(), 0.0f, LandDuration).SetEase(Ease::OutBounce);
    co_await _moveTween;
}
