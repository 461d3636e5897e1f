#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/GlProgram.h"
#include "engine/render/GlTextures.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UiQuadRenderer.h"

class Mesh;

// The GL 3.3 side of the renderer: the shaders, GPU copies of meshes and textures, and the drawing
// of a built frame. Made by the window once its context is current; every call needs that context.
class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Draws into the bound framebuffer (the window's, unless a target is bound). uiScale maps the UI's
    // pixels to the target's.
    void Draw(const RenderFrame& frame, glm::ivec2 size, float uiScale);
    // Draws the frame into the window's back buffer. With `changed` (x, y, width, height in pixels from
    // the bottom left) and partial redraws on, only that part is drawn again, together with the parts the
    // frames before it changed: a swap leaves in the back buffer one of the last BackBuffers frames, and
    // each of them must catch up. Otherwise the whole window is drawn.
    void Present(const RenderFrame& frame, glm::ivec2 size, std::optional<glm::ivec4> changed);
    // Software rasterisers keep their back buffers (a copy is shown, the buffer stays) and pay for every
    // pixel they shade: the window turns partial redraws on there.
    void SetPartialRedraw(bool on) { _partialRedraw = on; }
    static constexpr int BackBuffers = 3;
    // The last Present drew only a part of the window: that part (x, y, width, height), which is all
    // that needs showing.
    bool DrewInPart() const { return _drewInPart; }
    glm::ivec4 LastPart() const { return _lastPart; }
    // The window showed the last frame by copying from the back buffer, which therefore still holds
    // that frame: the next partial redraw need not catch up on the frames before it.
    void ShownByCopy() { _backHoldsLastFrame = true; }
    // RGBA rows from the top of the window's framebuffer.
    std::vector<std::uint8_t> ReadPixels(glm::ivec2 size) const;
    // Draws the frame again into an offscreen target of that size and reads it back (with its alpha when
    // the frame clears to transparent).
    std::vector<std::uint8_t> DrawOffscreen(const RenderFrame& frame, glm::ivec2 size, float uiScale);
    // DrawOffscreen for a picture of models drawn once (the store's skins): the meshes uploaded for it
    // alone are freed again, so the driver keeps no copy of a model nobody sees on screen.
    std::vector<std::uint8_t> DrawPicture(const RenderFrame& frame, glm::ivec2 size);
    // Meshes with a copy in the driver.
    std::size_t UploadedMeshes() const { return _meshes.size(); }
    // Textures with a copy in the driver (one unused for a while is freed and uploaded again when drawn).
    std::size_t UploadedTextures() const { return _textures.Count(); }

    int LastDrawCalls() const { return _drawCalls; }

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        std::weak_ptr<const Mesh> source;
    };
    const GlProgram& Program(std::size_t shader);
    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void FreeUnusedMeshes();
    void FreeMesh(GpuMesh& gpu);
    std::vector<std::uint8_t> Read(glm::ivec2 size, bool keepAlpha) const;
    // Within `part` (x, y, width, height) only what may cover it is drawn; null: everything.
    void DrawScene(const RenderFrame& frame, glm::ivec2 size, float uiScale, const glm::ivec4* part = nullptr);
    void EndDraw();

    std::vector<std::unique_ptr<GlProgram>> _programs;  // by shader index, compiled when first needed
    std::unique_ptr<GlProgram> _background;
    GLuint _emptyVertexArray = 0;
    GLuint _instanceBuffer = 0;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    // While a picture is drawn: the meshes uploaded for it.
    std::vector<std::uint64_t>* _pictureUploads = nullptr;
    GlTextures _textures;
    std::unique_ptr<UiQuadRenderer> _ui;
    int _drawCalls = 0;
    bool _partialRedraw = false;
    bool _drewInPart = false;
    bool _sceneDrawn = false;  // the scene's batches have been drawn at least once
    bool _backHoldsLastFrame = false;
    glm::ivec4 _lastPart{0};
    glm::ivec2 _presentedSize{0};
    // What the last frames changed, newest first; null: the whole window.
    std::array<std::optional<glm::ivec4>, BackBuffers - 1> _recentChanges{};
    std::uint64_t _frames = 0;
};
