#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

class Material;

// Tweens of a material's value by name, alongside the library's own factories. The material must
// live in a shared_ptr (every renderer's does): the tween holds it weakly and stops writing once it
// is gone. Give the tween a target (SetTarget) to tie it to the scene object that uses the material.
namespace Tweens {

Tween MaterialFloat(Material& material, const std::string& name, float end, float duration);
Tween MaterialVector(Material& material, const std::string& name, const glm::vec4& end, float duration);
Tween MaterialColor(Material& material, const std::string& name, const glm::vec4& end, float duration);
// The main colour, "_BaseColor".
Tween MaterialColor(Material& material, const glm::vec4& end, float duration);
// Only the alpha of a colour, leaving its red, green and blue to other tweens.
Tween MaterialFade(Material& material, const std::string& name, float alpha, float duration);

}
