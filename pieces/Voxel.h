#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/tween/Tween.h"
#include "pieces/Block.h"
#include "pieces/Direction.h"

class GameObject;
class SkinData;
class SpriteRenderer;

// The player's piece. Swipes slide it (the board computes the moves); it picks up the shards it passes
// over, and a hold asks its skin to use its super power: the skin shrinks for 0.6 s, during which
// lifting the finger cancels the attempt at no cost; after that the power fires.
class Voxel : public Block {
public:
    static constexpr float CancelWindow = 0.6f;
    static constexpr float GrowDuration = 0.4f;

    // What the voxel asks of the super power on the root of the skin it wears. SuperPower, the base of
    // every power, implements it: the pieces stay below the powers that act on the board.
    class SkinPower {
    public:
        virtual bool Awailable() const = 0;
        virtual int SuperPowerCost() const = 0;
        virtual void SetSuperPowerCost(int cost) = 0;
        virtual void ResetSuperPowerCost() = 0;
        virtual WaitHandle UseSuperPower() = 0;
        virtual void SetVoxel(Voxel* voxel) = 0;

    protected:
        ~SkinPower() = default;
    };

    // Raised for every shard the voxel picks up.
    Event<Bonus&> BonusPicked;

    bool SuperPowerCompleted() const { return _superPowerCompleted; }
    bool SuperPowerCanBeCancled() const { return _superPowerCanBeCancled; }
    const std::string& CurrentSkinName() const { return _currentSkinName; }
    int SuperpowerUsedTimes() const { return _superpowerUsedTimes; }
    // The worn skin's: enough score to pay, and the price of one use. False and 0 before the first skin.
    bool SuperPowerAvailable() const;
    int SuperPowerCurrentCost() const;

    // Swaps the skin: the old one flies up and fades out, the new one drops in and fades in (0.2 s
    // without an old skin, 0.4 s with one). CurrentSkinName reads the new name at once. Throws
    // std::invalid_argument for a skin whose power has no template.
    WaitHandle ChangeSkin(const SkinData& data);
    static constexpr float SkinLiftHeight = 5.5f;

    // The attempt routine; its handle is also kept in _powerRoutine.
    WaitHandle UseSuperPower();
    // Stops an attempt still inside its window; past the window it does nothing.
    WaitHandle CancelSuperPowerUsing();
    void ResetSuperPowerCost();

    // A swipe the board refused: the voxel nudges toward that side and back, with a soft sound and the
    // lightest pulse, so the refusal is felt; nothing on the board changes.
    WaitHandle Refuse(Direction direction);
    static constexpr float RefuseNudge = 0.14f;  // board units
    static constexpr float RefuseOut = 0.07f;    // seconds out, and twice that back

    // The voxel picks the shard up instead of losing it.
    void CollectBonus(Bonus& bonus) override;
    void SetAlpha(float alpha) override;

    GameObject* SkinOffset() const { return _skinOffset; }

protected:
    void Awake() override;

private:
    friend class PieceTemplates;

    Routine UseSuperPowerRoutine();
    Routine CancelSuperPowerUsingRoutine();
    GameObject* Skin() const;
    SkinPower* Power() const { return _skin ? _skinPower : nullptr; }
    WaitHandle ScaleSkin(float scale, float duration, bool elastic);

    void InstallSkin(const SkinData& data);

    std::vector<Ref<SpriteRenderer>> _renderers;
    GameObject* _skinOffset = nullptr;
    Ref<Component> _skin;             // the worn skin's power component
    SkinPower* _skinPower = nullptr;  // the same component, read only while _skin lives
    float _skinOffsetYPosition = 0.5f;
    WaitHandle _powerRoutine;
    Tween _scaleTween;
    Tween _skinSequence;
    Tween _refuseTween;
    bool _superPowerCompleted = true;
    bool _superPowerCanBeCancled = false;
    std::string _currentSkinName;
    int _superpowerUsedTimes = 0;
};
