#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UiDrawList.h"

class Camera;
class Component;
class GlDevice;
class Material;
class Mesh;
class Scene;
class Texture;
struct UiDrawList;

// Draws the active scene each frame (the frame's last phase): the main camera's gradient background,
// opaque meshes batched by shader, mesh and textures (one instanced draw per batch), then transparent
// meshes, sprites and lines sorted back to front, then the UI draw list on top. Without a GL context
// (headless runs, tests) it only builds the frame's draw lists, which tests and benchmarks read.
class Renderer : public EngineService {
public:
    // One thing to draw, after culling: a mesh, a sprite or a line ribbon with its material values.
    struct DrawItem {
        const Component* source = nullptr;  // the renderer component it came from
        std::shared_ptr<const Mesh> mesh;
        const Material* material = nullptr;
        std::size_t shader = 0;  // Material::ShaderAt index
        const Texture* texture = nullptr;
        glm::vec4 tint{1.0f};  // multiplies "_BaseColor" (a sprite's colour)
        glm::mat4 model{1.0f};
        float distance = 0.0f;  // depth in front of the camera, for back-to-front order
        std::size_t order = 0;  // place in the frame's collection, which breaks ties when sorting
        bool transparent = false;
        bool cull = true;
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
    const GlDevice* Device() const { return _device.get(); }
    GlDevice* Device() { return _device.get(); }
    // Drawable size in pixels (high-DPI drawables can be larger than the window).
    void SetDrawableSize(glm::ivec2 pixels);
    glm::ivec2 DrawableSize() const { return _drawableSize; }

    // Where the frame's UI comes from (the UI toolkit's draw list); called once per frame after the scene.
    void SetUiSource(std::function<const UiDrawList*()> source) { _uiSource = std::move(source); }

    void OnRender() override;

    // Whether the last OnRender drew, or would have with a device (and the window should show a new frame). A frame that would look
    // exactly like the one drawn before is skipped: same camera, background, batches, instance values
    // (matrices and material values), UI quads, pictures and picture versions, and drawable size.
    bool DrewLastFrame() const { return _drewLastFrame; }
    // Off: every frame is drawn (screenshot runs read the back buffer after each frame).
    void SetSkipUnchanged(bool skip) { _skipUnchanged = skip; }
    // The next frame is drawn whatever it holds (the window was exposed or resized).
    void Invalidate() { _shownValid = false; }

    // The part of the window the last drawn frame changed, in pixels from the bottom left (x, y, width,
    // height): the screen boxes, before and after, of the instances whose values changed and of the UI
    // quads that changed. Null when the whole window was drawn: the first frame, a new size, a moved
    // camera, a different set of batches or quads, a repainted picture, or a change over most of it.
    // Only that part is drawn again.
    const std::optional<glm::ivec4>& ChangedArea() const { return _changedArea; }

    const std::vector<DrawItem>& Opaque() const { return _opaque; }
    const std::vector<DrawItem>& Transparent() const { return _transparent; }
    const Stats& LastFrame() const { return _stats; }

    // Collects the active scene's renderers seen by the camera, sorts them and builds the frame's
    // batches, instance data and UI without drawing (OnRender's first half; tests and benchmarks call it).
    void BuildFrame(const Camera* camera);
    const RenderFrame& Frame() const { return _frame; }

    // RGBA rows from the top. After this frame is drawn, `done` gets its pixels at `scale` times the
    // drawable size (the scene drawn again that much larger, not stretched). Without a device it is never
    // called and an error is logged.
    using CaptureDone = std::function<void(std::vector<std::uint8_t> rgba, glm::ivec2 size)>;
    void RequestCapture(int scale, CaptureDone done);
    // The frame drawn last (before the window shows it), at once; empty without a device.
    std::vector<std::uint8_t> CaptureNow(int scale, glm::ivec2& size);

    // What a picture is seen from: a view matrix (world to eye, looking along +z), a vertical field of view
    // in degrees and the clip planes.
    struct PictureView {
        glm::mat4 view{1.0f};
        float fieldOfView = 30.0f;
        float nearPlane = 0.1f;
        float farPlane = 100.0f;
    };
    // Draws only the objects of `scene` (which need not be open) into an offscreen target of `size`, on a
    // clear background: RGBA rows from the top whose alpha is the coverage. Empty without a device.
    std::vector<std::uint8_t> RenderPicture(const Scene& scene, const PictureView& view, glm::ivec2 size);

private:
    std::unique_ptr<GlDevice> _device;
    glm::ivec2 _drawableSize{540, 960};
    std::function<const UiDrawList*()> _uiSource;
    std::vector<DrawItem> _opaque;
    std::vector<DrawItem> _transparent;
    struct Eye {
        glm::mat4 view{1.0f};
        glm::vec3 position{0.0f};
        float nearPlane = 0.3f;
        float farPlane = 1000.0f;
    };
    void Collect(const Eye& eye, const Scene* scene, std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent);
    static void AddBatches(RenderFrame& frame, const std::vector<DrawItem>& items, bool blend);

    bool SameAsShown();
    std::optional<glm::ivec4> FindChangedArea();
    void RememberShown();
    void CollectTextureVersions(std::vector<std::pair<std::uint64_t, std::uint64_t>>& versions) const;

    RenderFrame _frame;
    // The frame on screen, kept to compare against; the buffers are reused, so this allocates nothing
    // once they have grown.
    RenderFrame _shown;
    std::vector<UiQuad> _shownUi;
    bool _shownHadUi = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> _shownTextureVersions;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> _textureVersions;
    glm::ivec2 _shownSize{0};
    bool _shownValid = false;
    bool _skipUnchanged = true;
    bool _drewLastFrame = false;
    std::optional<glm::ivec4> _changedArea;
    Stats _stats;
    std::vector<std::pair<int, CaptureDone>> _captures;
};
