#include "pieces/Voxel.h"

#include "engine/Waits.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "pieces/Bonus.h"
#include "pieces/SkinData.h"

namespace {
constexpr float VoxelAnimationDuration = 0.2f;
constexpr float ShrunkScale = 0.8f;
}

void Voxel::Awake()
{
    Block::Awake();
    _type = BlockType::Voxel;
    _animationDuration = VoxelAnimationDuration;
    _animationEase = Ease::OutExpo;
    std::vector<SpriteRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    _renderers.assign(renderers.begin(), renderers.end());
}

bool Voxel::SuperPowerAvailable() const { return Power() && Power()->Awailable(); }

int Voxel::SuperPowerCurrentCost() const { return Power() ? Power()->SuperPowerCost() : 0; }

WaitHandle Voxel::ChangeSkin(const SkinData& data)
{
    if (!data.Template())
        throw std::invalid_argument("The skin \"" + data.Name() + "\" has no power template");
    // A change still under way lands first, so that a quick second change never mounts two skins.
    if (_skinSequence.IsActive())
        _skinSequence.Complete();
    Transform& mount = _skinOffset->transform();
    ::Sequence sequence = Tweens::Sequence();
    auto fade = [this](float alpha) {
        return Tweens::To(
                   *this, [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, alpha, _animationDuration)
            .SetEase(_animationEase);
    };
    const bool hasOldSkin = static_cast<bool>(_skin);
    if (hasOldSkin) {
        const Ref<GameObject> oldSkin(&_skin->gameObject());
        sequence.AppendCallback([] { SoundManager::Instance().PlayPoppingSound(); });
        sequence.Append(Tweens::LocalMoveY(mount, SkinLiftHeight, _animationDuration).SetEase(_animationEase));
        sequence.Insert(0.0f, fade(0.0f).From(1.0f));
        sequence.AppendCallback([oldSkin] { GameObject::Destroy(oldSkin.Get()); });
    }
    const SkinData* skin = &data;
    sequence.AppendCallback([this, skin] { InstallSkin(*skin); });
    const float t = hasOldSkin ? _animationDuration : 0.0f;
    sequence.AppendCallback([] { SoundManager::Instance().PlayPullSound(); });
    sequence.Append(Tweens::LocalMoveY(mount, _skinOffsetYPosition, _animationDuration).SetEase(_animationEase));
    // After an old skin the voxel is already invisible; a from value would blank it before it flies up.
    Tween fadeIn = fade(1.0f);
    if (!hasOldSkin)
        fadeIn.From(0.0f);
    sequence.Insert(t, fadeIn);
    sequence.SetTarget(*this);
    _skinSequence = sequence;
    _currentSkinName = data.Name();
    return sequence.Handle();
}

void Voxel::InstallSkin(const SkinData& data)
{
    GameObject& copy = data.Template()->Instantiate(&_skinOffset->transform());
    // The skin is the voxel's whole look: its own cube would show through wherever the skin moves (a die's hop).
    if (GameObject* body = gameObject().Find("Body"))
        body->SetActive(false);
    SkinPower* power = copy.GetComponent<SkinPower>();
    _skin = dynamic_cast<Component*>(power);
    _skinPower = power;
    if (!_skin)
        throw std::invalid_argument("The template of the skin \"" + data.Name() + "\" has no power at its root");
    power->SetSuperPowerCost(data.Penalty());
    power->SetVoxel(this);
    glm::vec3 position = _skinOffset->transform().LocalPosition();
    position.y = SkinLiftHeight;
    _skinOffset->transform().SetLocalPosition(position);
    // The old skin goes only at the end of this frame: leave its renderers out, their materials go with it.
    std::vector<MeshRenderer*> meshes;
    gameObject().GetComponentsInChildren(meshes, true);
    _materials.clear();
    for (MeshRenderer* mesh : meshes)
        if (!mesh->gameObject().IsDestroying())
            _materials.push_back(&mesh->material());
    std::vector<SpriteRenderer*> sprites;
    gameObject().GetComponentsInChildren(sprites, true);
    _renderers.clear();
    for (SpriteRenderer* sprite : sprites)
        if (!sprite->gameObject().IsDestroying())
            _renderers.emplace_back(sprite);
    // The new model takes the voxel's alpha of the moment instead of flashing in fully opaque.
    SetAlpha(_alpha);
}

WaitHandle Voxel::Refuse(Direction direction)
{
    if (!_skinOffset)
        return {};
    Transform& mount = _skinOffset->transform();
    // A refusal on top of a refusal starts again from rest, never drifting off the cell.
    _refuseTween.Kill();
    glm::vec3 rest = mount.LocalPosition();
    rest.x = 0.0f;
    rest.z = 0.0f;
    mount.SetLocalPosition(rest);
    const bool alongX = direction == Direction::Left || direction == Direction::Right;
    const float side = (direction == Direction::Right || direction == Direction::Forward) ? RefuseNudge : -RefuseNudge;
    const auto nudge = [&mount, alongX](float to, float duration) {
        return alongX ? Tweens::LocalMoveX(mount, to, duration) : Tweens::LocalMoveZ(mount, to, duration);
    };
    Sequence bump = Tweens::Sequence();
    bump.Append(nudge(side, RefuseOut).SetEase(Ease::OutQuad))
        .Append(nudge(0.0f, RefuseOut * 2.0f).SetEase(Ease::InOutQuad));
    _refuseTween = bump;
    if (SoundManager::Exists())
        SoundManager::Instance().PlayRefusedMoveSound();
    if (VibrationManager::Exists())
        VibrationManager::Instance().VibrateLight();
    return bump;
}

void Voxel::CollectBonus(Bonus& bonus)
{
    // A shard another sweep already took is not picked up a second time.
    if (bonus.Collected())
        return;
    // Collect comes first: it marks the shard and raises Popping before BonusPicked is raised.
    bonus.Collect();
    BonusPicked(bonus);
}

void Voxel::SetAlpha(float alpha)
{
    Block::SetAlpha(alpha);
    for (const Ref<SpriteRenderer>& renderer : _renderers) {
        if (!renderer)
            continue;
        glm::vec4 color = renderer->Color();
        color.w = _alpha;
        renderer->SetColor(color);
    }
}

// Prefers the object that carries the power and falls back to the first child of the mount that is
// not being destroyed; null when there is neither.
GameObject* Voxel::Skin() const
{
    if (Component* skin = _skin.Get())
        return &skin->gameObject();
    if (!_skinOffset)
        return nullptr;
    // A model on the mount without a power still shrinks and grows with a hold.
    for (const auto& child : _skinOffset->Children())
        if (!child->IsDestroying())
            return child.get();
    return nullptr;
}

void Voxel::ResetSuperPowerCost()
{
    if (SkinPower* skin = Power())
        skin->ResetSuperPowerCost();
}

WaitHandle Voxel::UseSuperPower()
{
    _powerRoutine = StartRoutine(UseSuperPowerRoutine());
    return _powerRoutine;
}

Routine Voxel::UseSuperPowerRoutine()
{
    _superPowerCompleted = false;
    _superPowerCanBeCancled = true;
    if (GameObject* skin = Skin()) {
        _scaleTween = Tweens::Scale(skin->transform(), ShrunkScale, CancelWindow);
        co_await _scaleTween;
    } else {
        co_await Wait::Seconds(CancelWindow);
    }
    // Closed before the power is used: from here a cancel has no effect.
    _superPowerCanBeCancled = false;
    // Without a worn power the attempt ends after the window with no effect.
    if (GameObject* skin = Skin()) {
        SkinPower* power = Power();
        // A completed handle stands in for a missing power, so the wait covers just the growth.
        const WaitHandle use = power ? power->UseSuperPower() : WaitHandle::Completed();
        _scaleTween = Tweens::Scale(skin->transform(), 1.0f, GrowDuration).SetEase(Ease::OutElastic);
        const std::vector<WaitHandle> both{use, _scaleTween.Handle()};
        co_await WaitAll(*this, both);
    }
    _superPowerCompleted = true;
    // Counts an attempt that ran to its end, also one without a power; a cancelled one does not
    // get here.
    ++_superpowerUsedTimes;
}

WaitHandle Voxel::CancelSuperPowerUsing() { return StartRoutine(CancelSuperPowerUsingRoutine()); }

Routine Voxel::CancelSuperPowerUsingRoutine()
{
    if (!_superPowerCanBeCancled)
        co_return;
    // Stopped during the window, the routine does not reach the power, the use counter or its own
    // flag writes, so the flags are set here.
    _powerRoutine.Stop();
    _powerRoutine = {};
    _scaleTween.Kill();
    _superPowerCompleted = true;
    _superPowerCanBeCancled = false;
    if (GameObject* skin = Skin()) {
        // Grows back from whatever scale the shrink had reached.
        _scaleTween = Tweens::Scale(skin->transform(), 1.0f, GrowDuration);
        co_await _scaleTween;
    }
}
