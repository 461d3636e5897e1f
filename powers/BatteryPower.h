#pragma once
#include <vector>

#include "engine/tween/Tween.h"
#include "powers/SuperPower.h"

class GameObject;
class Material;

// Buys two turns without new blocks: the strategy skips its next two turns (set, not added) and the
// next-block preview clears. Its gauge's hands tick round.
class BatteryPower : public SuperPower {
public:
    static constexpr int SkipTurns = 2;
    static constexpr float HandStep = -15.0f;
    static constexpr float LongHandPeriod = 1.0f;
    static constexpr float ShortHandPeriod = 20.0f;

    static void BuildTemplate(GameObject& root);

    GameObject* LongArrow() const { return _longArrow; }
    GameObject* ShortArrow() const { return _shortArrow; }

    // The effect and the idle of the dial skins (the clock has the same).
    static Routine SkipTurnsRoutine();
    static void StartHands(SuperPower& owner, GameObject* longArrow, GameObject* shortArrow,
                           std::vector<Material*>& materials, std::vector<Tween>& tweens);

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    GameObject* _longArrow = nullptr;
    GameObject* _shortArrow = nullptr;
    std::vector<Material*> _materials;
    std::vector<Tween> _tweens;
};
