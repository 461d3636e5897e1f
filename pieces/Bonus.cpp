/*
 * Creates shards, drops them in and shrinks them away once collected. Factory::Create places a
 * shard and sets its timing, which both Pull and Collect use.
 */
#include "pieces/Bonus.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"

WaitHandle Bonus::Collect()
{
    if (_collected)
        return {};
    // Set before Popping is raised, so a listener that calls Collect again gets an empty handle
    // instead of starting a second shrink.
    _collected = true;
    Popping(*this);
    Tween shrink = Tweens::Scale(transform(), 0.0f, _animationDuration).SetEase(_animationEase);
    shrink.OnComplete([this] {
        // Ends other tweens on the transform, such as a drop from Pull that is still running,
        // before the object is destroyed.
        Tweens::Kill(transform());
        GameObject::Destroy(&gameObject());
        Popped(*this);
    });
    return shrink.Handle();
}

WaitHandle Bonus::Pull()
{
    ::Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::LocalMoveY(transform(), 0.0f, _animationDuration).SetEase(_animationEase));
    sequence.Insert(0.0f,
                    Tweens::To(
                        *this, [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 1.0f, _animationDuration)
                        .SetEase(_animationEase)
                        .From(0.0f));
    return sequence.Handle();
}

Bonus& Bonus::Factory::Create(const Template& bonusTemplate, const glm::vec3& position, float animationDuration,
                              Ease animationEase, Transform& container)
{
    GameObject& made = bonusTemplate.Instantiate(&container);
    auto* bonus = made.GetComponent<Bonus>();
    if (!bonus)
        throw std::invalid_argument("The shard template has no shard");
    // The position is local to the container, and its height is where Pull starts its drop to 0.
    made.transform().SetLocalPosition(position);
    bonus->SetAnimation(animationDuration, animationEase);
    return *bonus;
}
