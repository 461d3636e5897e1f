/*
 * Draws the UI's quads with instanced OpenGL calls, one per run of neighbouring quads that can
 * share a texture. Draw packs the quads into one float buffer, then walks the runs found by
 * RunEnd, pointing the instance attributes at each in turn; the shaders place, clip, round and
 * tint the quads. CountRuns and LastCover read the list alone and make no GL calls. List order is
 * kept throughout, since later quads are blended over earlier ones.
 */
#include "engine/render/UiQuadRenderer.h"

#include "engine/render/GlTextures.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace {
constexpr int FloatsPerQuad = 20;  // rect, uv rect, colour, (radius, saturation, mask, untextured), clip

// Where the run that starts at `first` ends, and its texture. A plain-colour quad samples nothing, so
// it joins any run: only a different picture breaks a batch.
std::size_t RunEnd(const UiDrawList& list, std::size_t first, const Texture*& texture)
{
    // Quads with textures A, none, A, B give end 3 and texture A. The first quad cannot break its
    // own run, so the callers' loops move on each time. The texture stays null when the whole run
    // is plain.
    texture = nullptr;
    std::size_t end = first;
    for (; end < list.quads.size(); ++end) {
        const Texture* own = list.quads[end].texture;
        if (!own)
            continue;
        if (texture && own != texture)
            break;
        texture = own;
    }
    return end;
}

// Each corner, 0 or 1 per axis, picks between the rectangle's min and max. Pixels and clip space
// both have y upward, so there is no flip: x 270 on a screen 540 wide gives 0.
const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iParams;
layout(location = 5) in vec4 iClip;
uniform vec2 uScreen;
out vec2 vPixel;
out vec2 vUv;
flat out vec4 vRect;
flat out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vClip;
void main()
{
    vPixel = mix(iRect.xy, iRect.zw, aCorner);
    vUv = mix(iUv.xy, iUv.zw, aCorner);
    vRect = iRect;
    vColor = iColor;
    vParams = iParams;
    vClip = iClip;
    gl_Position = vec4(vPixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Corners are rounded by the distance to a rounded box, negative inside. The radius is cut to half
// the shorter side: 30 on a 100 by 40 quad becomes 20. Coverage is 0.5 on the outline and, at
// scale 2, reaches 0 a quarter of a screen pixel outside it. An untextured quad uses white instead
// of the sampled texel, which lets it join a run of any texture.
const char* const FragmentSource = R"(#version 330 core
in vec2 vPixel;
in vec2 vUv;
flat in vec4 vRect;
flat in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vClip;
uniform sampler2D uTexture;
uniform float uScale;
out vec4 outColor;
void main()
{
    if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.z || vPixel.y > vClip.w)
        discard;
    vec2 halfSize = (vRect.zw - vRect.xy) * 0.5;
    float radius = min(vParams.x, min(halfSize.x, halfSize.y));
    vec2 q = abs(vPixel - (vRect.xy + vRect.zw) * 0.5) - halfSize + radius;
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    // One target pixel of smooth edge, whatever the scale.
    float coverage = radius > 0.0 ? clamp(0.5 - distance * uScale, 0.0, 1.0) : 1.0;
    vec4 texel = vParams.w > 0.5 ? vec4(1.0) : texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    vec4 color = vParams.z > 0.5 ? vec4(vColor.rgb, vColor.a * texel.a) : texel * vColor;
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    color.rgb = mix(vec3(grey), color.rgb, vParams.y);
    color.a *= coverage;
    if (color.a <= 0.0)
        discard;
    outColor = color;
}
)";
}

UiQuadRenderer::UiQuadRenderer() : _program(VertexSource, FragmentSource, "UI")
{
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_cornerBuffer);
    glGenBuffers(1, &_instanceBuffer);
    glBindVertexArray(_vertexArray);
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glBindBuffer(GL_ARRAY_BUFFER, _cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(1 + i);
        // Steps the attribute once per quad instead of once per vertex. The pointers are left to
        // Draw, as they move with each run.
        glVertexAttribDivisor(1 + i, 1);
    }
    glBindVertexArray(0);
}

UiQuadRenderer::~UiQuadRenderer()
{
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteBuffers(1, &_cornerBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

// Equals what Draw returns for the same list when it starts at quad 0.
int UiQuadRenderer::CountRuns(const UiDrawList& list)
{
    int runs = 0;
    const Texture* texture = nullptr;
    for (std::size_t first = 0; first < list.quads.size(); first = RunEnd(list, first, texture))
        ++runs;
    return runs;
}

// Searches from the top down for an opaque quad that fills the screen; nothing before it in the
// list can show, so drawing may start there. Textured, masked, rounded or partly clipped quads do
// not count.
std::optional<std::size_t> UiQuadRenderer::LastCover(const UiDrawList& list, glm::vec2 screenSize)
{
    for (std::size_t i = list.quads.size(); i-- > 0;) {
        const UiQuad& quad = list.quads[i];
        const bool opaque = !quad.texture && !quad.alphaMask && quad.color.w >= 1.0f && quad.cornerRadius <= 0.0f;
        const bool whole = glm::all(glm::lessThanEqual(quad.min, glm::vec2(0.0f))) &&
                           glm::all(glm::greaterThanEqual(quad.max, screenSize)) && quad.clip.x <= 0.0f &&
                           quad.clip.y <= 0.0f && quad.clip.z >= screenSize.x && quad.clip.w >= screenSize.y;
        if (opaque && whole)
            return i;
    }
    return std::nullopt;
}

int UiQuadRenderer::Draw(const UiDrawList& list, glm::vec2 screenSize, float scale, GlTextures& textures,
                         std::size_t from)
{
    if (from >= list.quads.size())
        return 0;
    _instances.clear();
    _instances.reserve((list.quads.size() - from) * FloatsPerQuad);
    for (std::size_t i = from; i < list.quads.size(); ++i) {
        const UiQuad& quad = list.quads[i];
        // The order must match the shader's five vec4 inputs, and the count FloatsPerQuad.
        _instances.insert(_instances.end(), {quad.min.x,
                                             quad.min.y,
                                             quad.max.x,
                                             quad.max.y,
                                             quad.uvMin.x,
                                             quad.uvMin.y,
                                             quad.uvMax.x,
                                             quad.uvMax.y,
                                             quad.color.x,
                                             quad.color.y,
                                             quad.color.z,
                                             quad.color.w,
                                             quad.cornerRadius,
                                             quad.saturation,
                                             quad.alphaMask ? 1.0f : 0.0f,
                                             quad.texture ? 0.0f : 1.0f,
                                             quad.clip.x,
                                             quad.clip.y,
                                             quad.clip.z,
                                             quad.clip.w});
    }
    glUseProgram(_program.Id());
    glUniform2f(_program.Uniform("uScreen"), screenSize.x, screenSize.y);
    glUniform1f(_program.Uniform("uScale"), scale);
    glUniform1i(_program.Uniform("uTexture"), 0);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(float)), _instances.data(),
                 GL_STREAM_DRAW);
    // List order alone decides what is on top. Draw does not restore these settings when it
    // returns.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // GL_ONE for alpha makes the target gather coverage: 0.5 over a clear target stores 0.5, where
    // GL_SRC_ALPHA would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    int draws = 0;
    std::size_t first = from;
    const std::size_t count = list.quads.size();
    while (first < count) {
        const Texture* texture = nullptr;
        const std::size_t end = RunEnd(list, first, texture);
        glBindTexture(GL_TEXTURE_2D, textures.Get(texture));
        const std::size_t stride = FloatsPerQuad * sizeof(float);
        // The draw call takes no first instance, so the pointers move to the run's first quad.
        // With from 2 and first 5 the run starts 3 * 80 = 240 bytes in, and its colour (i = 2) at
        // 272.
        for (GLuint i = 0; i < 5; ++i)
            glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                                  reinterpret_cast<const void*>((first - from) * stride + i * 4 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(end - first));
        ++draws;
        first = end;
    }
    glBindVertexArray(0);
    return draws;
}
