#pragma once
#include <array>
#include <cstdint>
#include <memory>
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

    // Draws into the window's framebuffer. uiScale maps the UI's pixels to the target's.
    void Draw(const RenderFrame& frame, glm::ivec2 size, float uiScale);
    // RGBA rows from the top of the window's framebuffer.
    std::vector<std::uint8_t> ReadPixels(glm::ivec2 size) const;
    // Draws the frame again into an offscreen target of that size and reads it back (with its alpha when
    // the frame clears to transparent).
    std::vector<std::uint8_t> DrawOffscreen(const RenderFrame& frame, glm::ivec2 size, float uiScale);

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
    std::vector<std::uint8_t> Read(glm::ivec2 size, bool keepAlpha) const;

    std::vector<std::unique_ptr<GlProgram>> _programs;  // by shader index, compiled when first needed
    std::unique_ptr<GlProgram> _background;
    GLuint _emptyVertexArray = 0;
    GLuint _instanceBuffer = 0;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    GlTextures _textures;
    std::unique_ptr<UiQuadRenderer> _ui;
    int _drawCalls = 0;
    std::uint64_t _frames = 0;
};
