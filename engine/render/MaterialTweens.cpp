/*
 * Builds tweens over one material property from a getter and a setter lambda, handed to To with
 * the end value and duration. The lambdas hold the material weakly and the property already
 * resolved, so a tween neither keeps the material alive nor looks its name up again. The colour
 * tweens go through MaterialVector; the fade handles the w component alone.
 */
#include "engine/render/MaterialTweens.h"

#include <memory>
#include <stdexcept>

#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

namespace {
// Throws at set-up for a material no shared_ptr owns, such as one on the stack: every later lock
// would fail and the tween would silently change nothing.
std::weak_ptr<Material> Hold(Material& material)
{
    std::weak_ptr<Material> weak = material.weak_from_this();
    if (weak.expired())
        throw std::invalid_argument("A material tween needs a material held by a shared_ptr");
    return weak;
}
}

namespace Tweens {

Tween MaterialFloat(Material& material, const std::string& propertyName, float end, float duration)
{
    auto weak = Hold(material);
    const Material::Property name(propertyName);
    float last = material.GetFloat(name);
    return To(
        [weak, name, last]() mutable {
            // With the material gone, the getter repeats the last value it read, at first the one
            // taken at set-up.
            if (auto held = weak.lock())
                last = held->GetFloat(name);
            return last;
        },
        [weak, name](const float& value) {
            if (auto held = weak.lock())
                held->SetFloat(name, value);
        },
        end, duration);
}

Tween MaterialVector(Material& material, const std::string& propertyName, const glm::vec4& end, float duration)
{
    auto weak = Hold(material);
    const Material::Property name(propertyName);
    glm::vec4 last = material.GetVector(name);
    return To(
        [weak, name, last]() mutable {
            if (auto held = weak.lock())
                last = held->GetVector(name);
            return last;
        },
        [weak, name](const glm::vec4& value) {
            if (auto held = weak.lock())
                held->SetVector(name, value);
        },
        end, duration);
}

Tween MaterialColor(Material& material, const std::string& name, const glm::vec4& end, float duration)
{
    return MaterialVector(material, name, end, duration);
}

Tween MaterialColor(Material& material, const glm::vec4& end, float duration)
{
    return MaterialVector(material, "_BaseColor", end, duration);
}

Tween MaterialFade(Material& material, const std::string& propertyName, float alpha, float duration)
{
    auto weak = Hold(material);
    const Material::Property name(propertyName);
    float last = material.GetColor(name).w;
    return To(
        [weak, name, last]() mutable {
            if (auto held = weak.lock())
                last = held->GetColor(name).w;
            return last;
        },
        [weak, name](const float& value) {
            if (auto held = weak.lock()) {
                // Reads the colour afresh for each write, so changes made to red, green and blue
                // since the last step survive.
                glm::vec4 color = held->GetColor(name);
                color.w = value;
                held->SetColor(name, color);
            }
        },
        alpha, duration);
}

}
