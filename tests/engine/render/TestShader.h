#pragma once
#include <glm/glm.hpp>

#include "engine/render/Material.h"

// A shader of the tests' own, as a game would define one: a colour, two vectors and three floats after
// "_BaseColor" (seven slots), defined once for the whole run.
inline const char* GlowShader()
{
    static const char* const name = [] {
        using Type = Material::PropertyType;
        Material::DefineShader({"TestGlow",
                                {{"_BaseColor", Type::Color, glm::vec4(1.0f)},
                                 {"_PointColor", Type::Color, glm::vec4(1.0f)},
                                 {"_Point", Type::Vector, glm::vec4(0.0f)},
                                 {"_EdgeVector", Type::Vector, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)},
                                 {"_PointRadius", Type::Float, glm::vec4(2.0f, 0.0f, 0.0f, 0.0f)},
                                 {"_EdgeVisibility", Type::Float, glm::vec4(0.0f)},
                                 {"_Saturation", Type::Float, glm::vec4(0.0f)},
                                 {"_MainTex", Type::Texture}},
                                "void main() { outColor = vP0; }\n",
                                false});
        return "TestGlow";
    }();
    return name;
}
