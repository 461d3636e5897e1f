#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

class Material;

// The base of every piece on the board: blocks, the voxel and the shards. An element fades by the
// alpha of its materials' "_BaseColor" and pops by rising to height 5 while fading out.
class Element : public Component {
public:
    // Raised when the element starts to pop or be collected; the board's listeners run before the
    // first frame of the animation.
    Event<Element&> Popping;
    // Raised when that animation has finished.
    Event<Element&> Popped;

    virtual float Alpha() const { return _alpha; }
    virtual void SetAlpha(float alpha);

    // Rises to height 5 while fading from 1 to 0; with destroy the scene object goes at the end.
    virtual WaitHandle Pop(bool destroy);

    float AnimationDuration() const { return _animationDuration; }
    Ease AnimationEase() const { return _animationEase; }
    void SetAnimation(float duration, Ease ease)
    {
        _animationDuration = duration;
        _animationEase = ease;
    }

protected:
    // The creation step: gather the materials of every mesh renderer of the object and its children.
    void Awake() override;
    void GatherMaterials();

    std::vector<Material*> _materials;
    float _alpha = 1.0f;
    float _animationDuration = 1.0f;
    Ease _animationEase = Ease::OutQuad;
};
