#include "content/BlockShader.h"

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace {
// The coloured block: a pale body lit softly, a glow spot of "_PointColor" around the world point
// "_Point" fading over "_PointRadius", a highlight on the bevelled edges picked by "_EdgeVector" and
// scaled by "_EdgeVisibility", and "_Saturation" turning the whole block grey (the damaged look).
const char* const BlockBody = R"(void main()
{
    vec4 base = vP0;
    vec3 pointColor = vP1.rgb;
    vec3 point = vP2.xyz;
    vec3 edgeVector = vP3.xyz;
    float radius = max(vP4.x, 0.001);
    float edgeVisibility = vP5.x;
    float saturation = clamp(vP6.x, 0.0, 1.0);

    vec3 n = FacingNormal();
    float d = distance(vWorld, point) / radius;
    float glow = exp(-d * d * 7.0);
    vec3 albedo = mix(base.rgb, pointColor, glow * 0.9);
    vec3 color = Shade(albedo, n) + pointColor * glow * 0.18;

    vec3 axes = abs(normalize(vLocalNormal));
    float bevel = smoothstep(0.995, 0.86, max(axes.x, max(axes.y, axes.z)));
    float along = clamp(dot(abs(edgeVector), vec3(1.0) - axes), 0.0, 1.0);
    vec3 rim = mix(pointColor, vec3(1.0), 0.55) * 1.08;
    color = mix(color, rim, bevel * along * clamp(edgeVisibility, 0.0, 1.0) * 0.75);

    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(color, vec3(grey * 0.82), saturation);
    outColor = vec4(color, base.a);
}
)";
}

const char* BlockShader::Name()
{
    static const char* const name = [] {
        using Type = Material::PropertyType;
        Material::DefineShader({"Block",
                                {{"_BaseColor", Type::Color, glm::vec4(1.0f)},
                                 {"_PointColor", Type::Color, glm::vec4(1.0f)},
                                 {"_Point", Type::Vector, glm::vec4(0.0f)},
                                 {"_EdgeVector", Type::Vector, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)},
                                 {"_PointRadius", Type::Float, glm::vec4(2.0f, 0.0f, 0.0f, 0.0f)},
                                 {"_EdgeVisibility", Type::Float, glm::vec4(0.0f)},
                                 {"_Saturation", Type::Float, glm::vec4(0.0f)}},
                                BlockBody,
                                false});
        return "Block";
    }();
    return name;
}
