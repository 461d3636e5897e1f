#pragma once
#include <vector>

#include "engine/tween/Tween.h"
#include "powers/SuperPower.h"

class GameObject;
class Material;

// The battery's twin in an alarm clock: two turns without new blocks, and hands that tick round.
class ClockPower : public SuperPower {
public:
    static void BuildTemplate(GameObject& root);

    GameObject* LongArrow() const { return _longArrow; }
    GameObject* ShortArrow() const { return _shortArrow; }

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
