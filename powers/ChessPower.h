#pragma once
#include <vector>

#include "engine/tween/Tween.h"
#include "powers/SuperPower.h"

class GameObject;
class Material;

// Swaps the roles: every simple block turns into a whole stone (shown cracked, then mending), every
// whole stone cracks. Its black and white now and then trade places.
class ChessPower : public SuperPower {
public:
    static constexpr float MendDuration = 1.0f;
    static constexpr float InversionDuration = 0.25f;
    static constexpr int IdleWaitMin = 5;
    static constexpr int IdleWaitMax = 11;  // excluded
    static constexpr const char* InversionProperty = "_Inversion";

    static void BuildTemplate(GameObject& root);

    const std::vector<Material*>& Materials() const { return _materials; }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine IdleRoutine();

    std::vector<Material*> _materials;
    Tween _tween;
};
