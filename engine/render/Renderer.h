#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"

class Camera;
class GlDevice;
struct UiDrawList;

// Draws the active scene each frame (the frame's last phase): the main camera's gradient background,
// opaque meshes batched by shader, mesh and textures (one instanced draw per batch), then transparent
// meshes, sprites and lines sorted back to front, then the UI draw list on top. Without a GL context
// (headless runs, tests) it only builds the frame's draw lists, which tests and benchmarks read.
class Renderer : public EngineService {
public:
    // One thing to draw, after culling and sorting.
    struct DrawItem {
        enum class Kind : std::uint8_t { Mesh, Sprite, Line };
        Kind kind = Kind::Mesh;
        const class MeshRenderer* mesh = nullptr;
        const class SpriteRenderer* sprite = nullptr;
        const class LineRenderer* line = nullptr;
        glm::mat4 model{1.0f};
        float distance = 0.0f;  // from the camera, for back-to-front order
        bool transparent = false;
    };
    struct Stats {
        int drawCalls = 0;
        int batches = 0;
        int opaqueItems = 0;
        int transparentItems = 0;
        int uiQuads = 0;
    };

    Renderer();
    ~Renderer() override;

    // The window hands over its GL context once it is current; null detaches it (before the window goes).
    void AttachDevice(std::unique_ptr<GlDevice> device);
    bool HasDevice() const { return _device != nullptr; }
    // Drawable size in pixels (high-DPI drawables can be larger than the window).
    void SetDrawableSize(glm::ivec2 pixels);
    glm::ivec2 DrawableSize() const { return _drawableSize; }

    // Where the frame's UI comes from (the UI toolkit's draw list); called once per frame after the scene.
    void SetUiSource(std::function<const UiDrawList*()> source) { _uiSource = std::move(source); }

    void OnRender() override;
    // Builds the draw lists of the active scene for a camera without drawing (OnRender's first half).
    void Collect(const Camera& camera);

    const std::vector<DrawItem>& Opaque() const { return _opaque; }
    const std::vector<DrawItem>& Transparent() const { return _transparent; }
    const Stats& LastFrame() const { return _stats; }

    // RGBA rows from the top, of the frame just drawn; empty without a device.
    std::vector<std::uint8_t> ReadPixels(glm::ivec2& size) const;

private:
    std::unique_ptr<GlDevice> _device;
    glm::ivec2 _drawableSize{540, 960};
    std::function<const UiDrawList*()> _uiSource;
    std::vector<DrawItem> _opaque;
    std::vector<DrawItem> _transparent;
    Stats _stats;
};
