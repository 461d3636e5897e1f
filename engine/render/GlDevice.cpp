/*
 * Turns a built RenderFrame into GL calls and keeps the GPU objects this takes. Draw and Present
 * both lead to DrawScene, which clears, draws the background triangle, the instanced batches and
 * then the UI, and closes with EndDraw. On the way Program compiles shaders and Upload copies
 * meshes when they are first met, so later frames find them by shader index or mesh id. Present
 * also remembers what recent frames changed, so that a partial redraw can bring an older back
 * buffer up to date.
 */
#include "engine/render/GlDevice.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/UiDrawList.h"

namespace {
constexpr GLuint FirstInstanceAttribute = 3;  // the model matrix takes 3 to 6, properties follow
constexpr GLuint MaxPropertySlots = Material::MaxPropertySlots;

// Builds the vertex shader for a material with that many property vectors per instance. With slots
// = 2 it declares iP0 at location 7 and iP1 at 8, right after the four columns of iModel;
// DrawScene feeds the same locations. The outputs are flat because an instance has one value for
// its whole surface.
std::string VertexSource(int slots)
{
    std::string source = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocalNormal;
out vec2 vUv;
)";
    for (int i = 0; i < slots; ++i)
        source += "layout(location = " + std::to_string(7 + i) + ") in vec4 iP" + std::to_string(i) +
                  ";\nflat out vec4 vP" + std::to_string(i) + ";\n";
    source += R"(void main()
{
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vLocalNormal = aNormal;
    vUv = aUv;
)";
    for (int i = 0; i < slots; ++i)
        source += "    vP" + std::to_string(i) + " = iP" + std::to_string(i) + ";\n";
    source += "    gl_Position = uViewProjection * world;\n}\n";
    return source;
}

// Puts inputs, uniforms and helpers in front of the material's body, which has to supply main and
// write outColor. slots must equal the count given to VertexSource: a vP input read here but not
// written there fails to link.
std::string FragmentSource(int slots, const std::string& body)
{
    std::string source = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocalNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
out vec4 outColor;
)";
    for (int i = 0; i < slots; ++i)
        source += "flat in vec4 vP" + std::to_string(i) + ";\n";
    // The key light reaches round the lit side: a normal at right angles to the light gets 0.4 /
    // 1.4 = 0.29, squared to 0.08, and the key ends where the dot product falls to -0.4.
    source += R"(
// Soft daylight: a sky-to-ground ambient, a wrapped key light and a faint highlight.
vec3 Shade(vec3 albedo, vec3 n)
{
    float wrap = clamp((dot(n, uLightDirection) + 0.4) / 1.4, 0.0, 1.0);
    vec3 ambient = mix(vec3(0.36, 0.35, 0.42), vec3(0.74, 0.80, 0.94), n.y * 0.5 + 0.5) * 0.55;
    vec3 key = vec3(1.0, 0.96, 0.90) * wrap * wrap * 0.62;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float highlight = pow(max(dot(n, normalize(toEye + uLightDirection)), 0.0), 40.0) * 0.18;
    return albedo * (ambient + key) + vec3(highlight);
}
vec3 FacingNormal()
{
    vec3 n = normalize(vNormal);
    return gl_FrontFacing ? n : -n;
}
)";
    source += body;
    return source;
}

// Makes one triangle from gl_VertexID alone, without a vertex buffer. Ids 0, 1 and 2 give corners
// (0, 0), (2, 0) and (0, 2), which land at (-1, -1), (3, -1) and (-1, 3) in clip space and so
// cover the viewport, where vPosition runs from 0 to 1.
const char* const BackgroundVertex = R"(#version 330 core
out vec2 vPosition;
void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vPosition = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const BackgroundFragment = R"(#version 330 core
in vec2 vPosition;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec4 outColor;
void main()
{
    vec3 color = mix(uBottom.rgb, uTop.rgb, smoothstep(0.0, 1.0, vPosition.y));
    // A faint glow behind the board, and a dither so the gradient shows no bands.
    vec2 fromCentre = (vPosition - vec2(0.5, 0.55)) * vec2(1.3, 1.0);
    color += vec3(0.05, 0.05, 0.06) * (1.0 - smoothstep(0.0, 0.75, length(fromCentre)));
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    outColor = vec4(color + (noise - 0.5) / 255.0, 1.0);
}
)";

}

GlDevice::GlDevice()
{
    for (std::size_t i = 0; i < Material::ShaderCount(); ++i)
        Program(i);
    _background = std::make_unique<GlProgram>(BackgroundVertex, BackgroundFragment, "Background");
    _ui = std::make_unique<UiQuadRenderer>();
    // A core context draws nothing without a vertex array bound, even when the shader reads no
    // attributes, as the background's does.
    glGenVertexArrays(1, &_emptyVertexArray);
    glGenBuffers(1, &_instanceBuffer);
}

GlDevice::~GlDevice()
{
    for (auto& [id, mesh] : _meshes) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_emptyVertexArray);
}

// Returns the program for a shader index, building it on first use. The vector holds pointers, so
// growing it does not move programs already handed out, and DrawScene can compare their addresses.
// If building throws, the entry stays null and the next call tries again.
const GlProgram& GlDevice::Program(std::size_t shader)
{
    // Shaders defined after the device was made are compiled when first drawn.
    if (shader >= _programs.size())
        _programs.resize(shader + 1);
    if (!_programs[shader]) {
        const Material::ShaderDefinition& definition = Material::ShaderAt(shader);
        const int slots = Material::PropertySlots(shader);
        _programs[shader] = std::make_unique<GlProgram>(
            VertexSource(slots), FragmentSource(slots, definition.fragmentBody), definition.name);
    }
    return *_programs[shader];
}

// Returns the GPU copy for the mesh's id, making it on the first call. Later calls return it as it
// is, so vertices altered under the same id do not reach the driver. The reference survives
// further uploads, but not the erasing of its entry.
GlDevice::GpuMesh& GlDevice::Upload(const std::shared_ptr<const Mesh>& mesh)
{
    auto [it, made] = _meshes.try_emplace(mesh->Id());
    GpuMesh& gpu = it->second;
    if (!made)
        return gpu;
    if (_pictureUploads)
        _pictureUploads->push_back(mesh->Id());
    gpu.source = mesh;
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(Mesh::Vertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(Mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(Mesh::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(Mesh::Vertex, uv)));
    // The vertex array stores the index buffer binding, so this must happen while the array is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    // A divisor of 1 steps these attributes once per instance. Their pointers are left to
    // DrawScene, since offset and stride differ between batches.
    for (GLuint i = 0; i < 4 + MaxPropertySlots; ++i)
        glVertexAttribDivisor(FirstInstanceAttribute + i, 1);
    gpu.indexCount = static_cast<GLsizei>(mesh->Indices().size());
    glBindVertexArray(0);
    return gpu;
}

void GlDevice::FreeUnusedMeshes()
{
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired()) {
            FreeMesh(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes the GL names but leaves the map entry: callers must erase it, or Upload would go on
// returning dead names.
void GlDevice::FreeMesh(GpuMesh& gpu)
{
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vertexArray);
}

void GlDevice::Draw(const RenderFrame& frame, glm::ivec2 size, float uiScale)
{
    glDisable(GL_SCISSOR_TEST);
    DrawScene(frame, size, uiScale);
}

// Works out a box that brings the back buffer up to date, then redraws that or the whole window.
// For example, a change of (100, 100, 50, 50) after one of (10, 20, 30, 40) joins to low (10, 20)
// and high (150, 150), giving the part (10, 20, 140, 130).
void GlDevice::Present(const RenderFrame& frame, glm::ivec2 size, std::optional<glm::ivec4> changed)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!_partialRedraw || size != _presentedSize)
        changed.reset();
    _presentedSize = size;
    bool whole = !changed;
    glm::ivec2 low = changed ? glm::ivec2(changed->x, changed->y) : glm::ivec2(0);
    glm::ivec2 high = changed ? low + glm::ivec2(changed->z, changed->w) : size;
    // What ShownByCopy says holds for one Present, so the flag is cleared as it is read. When it
    // was set, the loop below adds nothing.
    const bool backHoldsLastFrame = std::exchange(_backHoldsLastFrame, false);
    for (const std::optional<glm::ivec4>& recent : _recentChanges) {
        if (backHoldsLastFrame)
            break;
        if (!recent) {
            whole = true;
            break;
        }
        low = glm::min(low, glm::ivec2(recent->x, recent->y));
        high = glm::max(high, glm::ivec2(recent->x, recent->y) + glm::ivec2(recent->z, recent->w));
    }
    // Shifts the history one place, dropping the oldest. The new entry is this frame's own change,
    // not the joined box, which would carry old changes along from frame to frame.
    std::move_backward(_recentChanges.begin(), _recentChanges.end() - 1, _recentChanges.end());
    _recentChanges.front() = changed;
    _drewInPart = !whole;
    if (whole) {
        Draw(frame, size, 1.0f);
        return;
    }
    // The scissor also limits glClear in DrawScene, so pixels outside the part keep what earlier
    // frames left.
    glEnable(GL_SCISSOR_TEST);
    const glm::ivec4 part(low, high - low);
    _lastPart = part;
    glScissor(part.x, part.y, part.z, part.w);
    // A software rasteriser shades every vertex of every draw even when the scissor keeps nothing of
    // it: what cannot reach the part is left out.
    DrawScene(frame, size, 1.0f, &part);
    glDisable(GL_SCISSOR_TEST);
}

void GlDevice::DrawScene(const RenderFrame& frame, glm::ivec2 size, float uiScale, const glm::ivec4* part)
{
    _drawCalls = 0;
    glViewport(0, 0, size.x, size.y);
    // glClear obeys the depth mask: if it were off, depths from an earlier frame would survive and
    // hide parts of this one.
    glDepthMask(GL_TRUE);
    // A frame with clearBackground starts from transparent black and skips the gradient below, so
    // DrawOffscreen can keep the alpha of what is drawn.
    if (frame.clearBackground)
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    else
        glClearColor(frame.backgroundBottom.x, frame.backgroundBottom.y, frame.backgroundBottom.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Under a sheet that covers the window the scene is not drawn. It is drawn once all the same, into
    // a single pixel the sheet covers, on a frame after the first: the rasteriser compiles its shaders
    // then, while the sheet still stands, rather than in the frame it lifts, and the first frame comes
    // sooner.
    const std::optional<std::size_t> cover =
        frame.ui ? UiQuadRenderer::LastCover(*frame.ui, frame.uiScreenSize) : std::nullopt;
    const bool warmUp = cover && !_sceneDrawn && _frames > 0 && !frame.batches.empty();
    // If a cover stands from the start, the first frame leaves here and EndDraw raises _frames to
    // 1. The next one with batches has warmUp set and falls through; once _sceneDrawn is true,
    // covered frames leave here again.
    if (cover && !warmUp) {
        _drawCalls += _ui->Draw(*frame.ui, frame.uiScreenSize, uiScale, _textures, *cover);
        EndDraw();
        return;
    }
    GLboolean scissored = GL_FALSE;
    GLint scissor[4] = {0, 0, 0, 0};
    // The pixel lies at the corner of the caller's scissor box if there is one, so a partial
    // redraw touches nothing outside its part. The old scissor state is put back before the UI,
    // which needs the full area.
    if (warmUp) {
        glGetBooleanv(GL_SCISSOR_TEST, &scissored);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissored ? scissor[0] : 0, scissored ? scissor[1] : 0, 1, 1);
        part = nullptr;  // every batch, for its shaders
    }

    if (frame.hasCamera && !frame.clearBackground) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(_background->Id());
        glUniform4fv(_background->Uniform("uBottom"), 1, glm::value_ptr(frame.backgroundBottom));
        glUniform4fv(_background->Uniform("uTop"), 1, glm::value_ptr(frame.backgroundTop));
        glBindVertexArray(_emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_drawCalls;
    }

    if (!frame.batches.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Our triangles turn clockwise on screen: the view flips the left-handed world into GL's.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.5 + 0.5
        // * 0.5 = 0.75, where the colour factors would leave 0.5. Pictures read back with their
        // alpha depend on it.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.instanceFloats.size() * sizeof(float)),
                     frame.instanceFloats.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);

        const GlProgram* current = nullptr;
        for (const RenderBatch& batch : frame.batches) {
            const auto [firstInstance, instances] =
                part ? frame.InstancesTouching(batch, *part, size) : std::pair<int, int>(0, batch.instances);
            if (instances <= 0)
                continue;
            const GlProgram& program = Program(batch.shader);
            if (&program != current) {
                current = &program;
                glUseProgram(program.Id());
                glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                                   glm::value_ptr(frame.viewProjection));
                glUniform3fv(program.Uniform("uLightDirection"), 1, glm::value_ptr(frame.lightDirection));
                glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
                glUniform1i(program.Uniform("uTexture"), 0);
            }
            // Blended batches are still tested against depth but do not write it, so they do not
            // hide what is drawn after them.
            if (batch.blend) {
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            if (batch.cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            glBindTexture(GL_TEXTURE_2D, _textures.Get(batch.texture));

            const GpuMesh& mesh = Upload(batch.mesh);
            glBindVertexArray(mesh.vertexArray);
            // A first upload leaves the mesh's vertex buffer bound, and glVertexAttribPointer
            // records whichever buffer is bound, so the instance buffer must be bound again here.
            glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
            const int slots = Material::PropertySlots(batch.shader);
            const auto stride = static_cast<GLsizei>(RenderFrame::InstanceFloats(batch.shader) * sizeof(float));
            // GL 3.3 draws take no base instance, so the first instance is chosen by byte offset.
            // With firstFloat 100, firstInstance 2 and 20 floats an instance, base is (100 + 2 *
            // 20) * 4 = 560.
            const std::size_t base = (batch.firstFloat + static_cast<std::size_t>(firstInstance) *
                                                             RenderFrame::InstanceFloats(batch.shader)) *
                                     sizeof(float);
            // The vertex array belongs to the mesh and remembers its last batch. If that one had
            // more property slots, the surplus attributes would still be on and point at old
            // offsets, so they are switched off.
            for (GLuint i = 0; i < 4 + MaxPropertySlots; ++i) {
                const GLuint attribute = FirstInstanceAttribute + i;
                if (i < 4 + static_cast<GLuint>(slots)) {
                    glEnableVertexAttribArray(attribute);
                    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                                          reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
                } else {
                    glDisableVertexAttribArray(attribute);
                }
            }
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, instances);
            ++_drawCalls;
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        _sceneDrawn = true;
    }
    if (warmUp) {
        if (scissored)
            glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        else
            glDisable(GL_SCISSOR_TEST);
    }

    if (frame.ui)
        _drawCalls += _ui->Draw(*frame.ui, frame.uiScreenSize, uiScale, _textures, cover.value_or(0));
    EndDraw();
}

// Both exits of DrawScene come through here, so _frames counts offscreen draws as well as window
// frames, and the 300 is in draws.
void GlDevice::EndDraw()
{
    _textures.EndFrame();
    if (++_frames % 300 == 0)
        FreeUnusedMeshes();
}

// Reads from whichever framebuffer and read buffer the caller has selected. With a height of 3,
// output row 0 comes from GL row 2.
std::vector<std::uint8_t> GlDevice::Read(glm::ivec2 size, bool keepAlpha) const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    // The window's alpha is whatever blending left there: a saved picture is opaque.
    if (!keepAlpha)
        for (std::size_t i = 3; i < flipped.size(); i += 4)
            flipped[i] = 255;
    return flipped;
}

// Reads the back buffer, so it belongs after drawing and before a swap, which may leave other
// contents there.
std::vector<std::uint8_t> GlDevice::ReadPixels(glm::ivec2 size) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return Read(size, false);
}

// Goes through Draw rather than Present, so the history of window changes stays as it was. It ends
// with the window's framebuffer bound, whatever was bound before.
std::vector<std::uint8_t> GlDevice::DrawOffscreen(const RenderFrame& frame, glm::ivec2 size, float uiScale)
{
    GLuint framebuffer = 0;
    GLuint buffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    std::vector<std::uint8_t> pixels;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        Draw(frame, size, uiScale);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        pixels = Read(size, frame.clearBackground);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    if (pixels.empty())
        throw std::runtime_error("The screenshot target could not be made");
    return pixels;
}

// Has Upload note the ids of new meshes in a local list while the picture is drawn, then frees
// those. Meshes already on the GPU are not noted and stay.
std::vector<std::uint8_t> GlDevice::DrawPicture(const RenderFrame& frame, glm::ivec2 size)
{
    std::vector<std::uint64_t> uploads;
    _pictureUploads = &uploads;
    std::vector<std::uint8_t> pixels;
    try {
        pixels = DrawOffscreen(frame, size, 1.0f);
    } catch (...) {
        // The list dies with this call, so the pointer must be cleared on this way out too, or the
        // next new upload would write through it.
        _pictureUploads = nullptr;
        throw;
    }
    _pictureUploads = nullptr;
    for (const std::uint64_t id : uploads)
        if (auto it = _meshes.find(id); it != _meshes.end()) {
            FreeMesh(it->second);
            _meshes.erase(it);
        }
    return pixels;
}
