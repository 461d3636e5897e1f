#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/tween/Tween.h"
#include "pieces/Block.h"

class GameObject;
class SkinData;
class SpriteRenderer;
class SuperPower;

// The player's piece. Swipes slide it (the board computes the moves); it picks up the shards it passes
// over, and a hold asks its skin to use its super power: the skin shrinks for 0.6 s, during which
// lifting the finger cancels the attempt at no cost; after that the power fires.
class Voxel : public Block {
public:
    static constexpr float CancelWindow = 0.6f;
    static constexpr float GrowDuration = 0.4f;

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
    WaitHandle ScaleSkin(float scale, float duration, bool elastic);

    void InstallSkin(const SkinData& data);

    std::vector<Ref<SpriteRenderer>> _renderers;
    GameObject* _skinOffset = nullptr;
    Ref<SuperPower> _skin;
    float _skinOffsetYPosition = 0.5f;
    WaitHandle _powerRoutine;
    Tween _scaleTween;
    Tween _skinSequence;
    bool _superPowerCompleted = true;
    bool _superPowerCanBeCancled = false;
    std::string _currentSkinName;
    int _superpowerUsedTimes = 0;
};
