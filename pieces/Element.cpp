/*
 * Fades all materials of an element together and plays its pop. Awake collects the materials that
 * SetAlpha later writes to, so a renderer added afterwards stays out of the fade until
 * GatherMaterials runs again. Pop drives the fade through the virtual SetAlpha, which lets a
 * derived piece fade its own parts in the same animation.
 */
#include "pieces/Element.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float PopHeight = 5.0f;
}

void Element::Awake() { GatherMaterials(); }

void Element::GatherMaterials()
{
    std::vector<MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    _materials.clear();
    for (MeshRenderer* renderer : renderers)
        _materials.push_back(&renderer->material());
}

void Element::SetAlpha(float alpha)
{
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (Material* material : _materials) {
        glm::vec4 color = material->Color();
        color.w = _alpha;
        material->SetColor(color);
    }
}

WaitHandle Element::Pop(bool destroy)
{
    ::Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::MoveY(transform(), PopHeight, _animationDuration).SetEase(_animationEase));
    // Always from fully opaque, whatever the alpha is now.
    sequence.Insert(0.0f,
                    Tweens::To(
                        *this, [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 0.0f, _animationDuration)
                        .SetEase(_animationEase)
                        .From(1.0f));
    Popping(*this);
    sequence.OnComplete([this, destroy] {
        Tweens::Kill(transform());
        if (destroy)
            GameObject::Destroy(&gameObject());
        // Raised after the destroy request, so with destroy set the listeners receive an element
        // that is already on its way out.
        Popped(*this);
    });
    return sequence.Handle();
}
