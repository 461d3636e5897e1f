/*
 * Defines the "Corners" shader inside the initialiser of a static, so it happens once, and returns
 * the same name each time. The shader body reads the colours as vP0 to vP4 in the order of the
 * property list, so the two must change together.
 */
#include "content/CornersShader.h"

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace {
// Only the texture lookup flips v; the glow uses it as it comes. With just the top left corner
// lit, the centre gets a quarter of that colour times 0.55.
const char* const CornersBody = R"(void main()
{
    vec4 marks = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    vec3 albedo = mix(vP0.rgb, marks.rgb, marks.a);
    vec3 top = mix(vP1.rgb, vP2.rgb, vUv.x);
    vec3 bottom = mix(vP3.rgb, vP4.rgb, vUv.x);
    vec3 glow = mix(bottom, top, vUv.y);
    outColor = vec4(Shade(albedo, FacingNormal()) + glow * 0.55 * (1.0 - marks.a), vP0.a);
}
)";
}

const char* CornersShader::Name()
{
    static const char* const name = [] {
        using Type = Material::PropertyType;
        const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
        Material::DefineShader({"Corners",
                                {{"_BaseColor", Type::Color, glm::vec4(1.0f)},
                                 {"_TopLeftColor", Type::Color, black},
                                 {"_TopRightColor", Type::Color, black},
                                 {"_BottomLeftColor", Type::Color, black},
                                 {"_BottomRightColor", Type::Color, black},
                                 {"_MainTex", Type::Texture}},
                                CornersBody,
                                false});
        return "Corners";
    }();
    return name;
}
