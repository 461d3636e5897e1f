/*
 * Turns the enabled mesh, sprite and line renderers into a RenderFrame and hands it to the device.
 * Each OnRender builds _frame, compares it with the remembered _shown state, and then skips the
 * draw, redraws one box or redraws the whole window. Collect culls and sorts the items, and
 * AddBatches merges neighbours into instanced draws; RenderPicture uses the same two on a frame of
 * its own. The remembered state must be replaced only after the comparisons that read it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiQuadRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
const std::shared_ptr<Material>& DefaultLineMaterial()
{
    // Made on first use and kept, so lines without a material of their own share one and can be
    // batched together.
    static const auto material = std::make_shared<Material>(Material::UnlitShader, "line");
    return material;
}

const std::shared_ptr<Material>& DefaultSpriteMaterial()
{
    static const auto material = std::make_shared<Material>(Material::SpriteShader, "sprite");
    return material;
}

const std::shared_ptr<const Mesh>& SpriteQuad()
{
    static const auto quad = Mesh::Quad();
    return quad;
}

// The unit ribbon: x runs from the start (0) to the end (1), y across the width (-0.5 to 0.5).
const std::shared_ptr<const Mesh>& LineQuad()
{
    // Collect builds a line's model matrix around exactly this shape, so changing these
    // coordinates means changing the matrix and the culling sphere there too.
    static const auto quad = [] {
        const glm::vec3 normal(0, 0, -1);
        std::vector<Mesh::Vertex> vertices = {
            {{0, -0.5f, 0}, normal, {0, 0}},
            {{1, -0.5f, 0}, normal, {1, 0}},
            {{1, 0.5f, 0}, normal, {1, 1}},
            {{0, 0.5f, 0}, normal, {0, 1}},
        };
        return std::make_shared<const Mesh>(std::move(vertices), std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3},
                                            "LineQuad");
    }();
    return quad;
}

void PushVector(std::vector<float>& out, const glm::vec4& value)
{
    out.insert(out.end(), {value.x, value.y, value.z, value.w});
}
}

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

void Renderer::AttachDevice(std::unique_ptr<GlDevice> device) { _device = std::move(device); }

// At least one pixel each way, so the sizes derived from it are never zero.
void Renderer::SetDrawableSize(glm::ivec2 pixels) { _drawableSize = glm::max(pixels, glm::ivec2(1)); }

// Only queues the request: the next OnRender serves it, and a waiting capture forces that frame to
// be drawn.
void Renderer::RequestCapture(int scale, CaptureDone done)
{
    _captures.emplace_back(std::max(scale, 1), std::move(done));
}

// Scale 1 reads back pixels already drawn, so OnRender calls it after Present; a larger scale
// draws _frame again offscreen. A 540 by 960 window at scale 2 gives 1080 by 1920. Without a
// device the pixels come back empty, though size is still set.
std::vector<std::uint8_t> Renderer::CaptureNow(int scale, glm::ivec2& size)
{
    scale = std::max(scale, 1);
    size = _drawableSize * scale;
    if (!_device)
        return {};
    return scale == 1 ? _device->ReadPixels(size) : _device->DrawOffscreen(_frame, size, static_cast<float>(scale));
}

// Draws a scene from a given view without disturbing the window's frame: the item lists and the
// batches are local, and only the light direction is taken from _frame.
std::vector<std::uint8_t> Renderer::RenderPicture(const Scene& scene, const PictureView& view, glm::ivec2 size)
{
    if (!_device)
        return {};
    size = glm::max(size, glm::ivec2(1));
    // The inverse view matrix carries the eye's world position in its last column.
    const glm::vec3 position = glm::vec3(glm::inverse(view.view)[3]);
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    Collect({view.view, position, view.nearPlane, view.farPlane}, &scene, opaque, transparent);
    RenderFrame picture;
    // Views here have z growing forward, as the culling in Collect expects, while glm::perspective
    // by default looks along -z. The flip between them turns a point 5 units ahead from z = 5 into
    // z = -5.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    picture.viewProjection =
        glm::perspective(glm::radians(view.fieldOfView), aspect, view.nearPlane, view.farPlane) * flip * view.view;
    picture.cameraPosition = position;
    picture.lightDirection = _frame.lightDirection;
    picture.clearBackground = true;
    // Solid things go first, so that see-through ones blend over them.
    AddBatches(picture, opaque, false);
    AddBatches(picture, transparent, true);
    return _device->DrawPicture(picture, size);
}

void Renderer::OnRender()
{
    BuildFrame(Camera::Main());
    // A frame that would look like the one on screen is not drawn again: the window keeps showing it.
    _drewLastFrame = !_skipUnchanged || !_captures.empty() || !SameAsShown();
    if (_drewLastFrame) {
        // A frame read back (a screenshot) is drawn whole.
        _changedArea = _captures.empty() ? FindChangedArea() : std::nullopt;
        RememberShown();
    }
    // Without a device, waiting captures are dropped and their callbacks are not called.
    if (!_device) {
        if (!_captures.empty())
            Log::Error("A screenshot needs a window: nothing was saved");
        _captures.clear();
        return;
    }
    // No capture can be waiting here, since one would have forced the draw.
    if (!_drewLastFrame)
        return;
    _device->Present(_frame, _drawableSize, _changedArea);
    std::vector<std::pair<int, CaptureDone>> captures;
    // Taken out of the member first: a callback may request another capture, which would otherwise
    // grow the vector being walked. Such a request waits for the next OnRender.
    captures.swap(_captures);
    for (auto& [scale, done] : captures) {
        glm::ivec2 size{0};
        std::vector<std::uint8_t> pixels = CaptureNow(scale, size);
        if (done)
            done(std::move(pixels), size);
    }
}

namespace {
// Textures are compared by pointer only; a repaint of the same texture is caught by
// CollectTextureVersions.
bool SameQuad(const UiQuad& a, const UiQuad& b)
{
    return a.min == b.min && a.max == b.max && a.uvMin == b.uvMin && a.uvMax == b.uvMax && a.color == b.color &&
           a.texture == b.texture && a.cornerRadius == b.cornerRadius && a.saturation == b.saturation &&
           a.alphaMask == b.alphaMask && a.clip == b.clip;
}

// Comparing mesh pointers is enough because meshes never change. Equal batches also have equal
// firstFloat, which lets FindChangedArea use one offset into both frames' floats.
bool SameBatch(const RenderBatch& a, const RenderBatch& b)
{
    return a.mesh == b.mesh && a.shader == b.shader && a.texture == b.texture && a.blend == b.blend &&
           a.cull == b.cull && a.firstFloat == b.firstFloat && a.instances == b.instances;
}
}

// Lists the batches' textures, then the quads', in drawing order with repeats kept. Two lists are
// therefore comparable element by element only when the batches and quads already match, which
// both callers check first.
void Renderer::CollectTextureVersions(std::vector<std::pair<std::uint64_t, std::uint64_t>>& versions) const
{
    versions.clear();
    const auto add = [&versions](const Texture* texture) {
        if (texture)
            versions.emplace_back(texture->Id(), texture->Version());
    };
    for (const RenderBatch& batch : _frame.batches)
        add(batch.texture);
    if (_frame.ui)
        for (const UiQuad& quad : _frame.ui->quads)
            add(quad.texture);
}

// Goes from cheap checks to costly ones and stops at the first difference. The instance floats
// cover transforms, colours and the other shader values, so a moved or tinted object shows up
// there.
bool Renderer::SameAsShown()
{
    if (!_shownValid || _shownSize != _drawableSize)
        return false;
    const RenderFrame& a = _frame;
    const RenderFrame& b = _shown;
    if (a.viewProjection != b.viewProjection || a.cameraPosition != b.cameraPosition ||
        a.lightDirection != b.lightDirection || a.backgroundBottom != b.backgroundBottom ||
        a.backgroundTop != b.backgroundTop || a.hasCamera != b.hasCamera || a.uiScreenSize != b.uiScreenSize ||
        a.instanceFloats != b.instanceFloats || a.batches.size() != b.batches.size())
        return false;
    for (std::size_t i = 0; i < a.batches.size(); ++i)
        if (!SameBatch(a.batches[i], b.batches[i]))
            return false;
    // A missing UI list and an empty one both count zero quads, so whether there was a list is
    // compared separately.
    const std::size_t quads = a.ui ? a.ui->quads.size() : 0;
    if (quads != _shownUi.size() || (a.ui != nullptr) != _shownHadUi)
        return false;
    for (std::size_t i = 0; i < quads; ++i)
        if (!SameQuad(a.ui->quads[i], _shownUi[i]))
            return false;
    // Same pictures, but a picture may have been repainted (text atlases grow, sprites are replaced).
    CollectTextureVersions(_textureVersions);
    return _textureVersions == _shownTextureVersions;
}

namespace {
// Grows a box of window pixels (min x, min y, max x, max y).
struct Area {
    // Starts inside out, so the first Add sets both corners; if nothing is added, the box stays
    // inverted and FindChangedArea sees a negative extent.
    glm::vec2 low{1e30f};
    glm::vec2 high{-1e30f};
    // Set when some bounds cannot be known; the box is then of no use.
    bool whole = false;
    void Add(glm::vec2 a, glm::vec2 b)
    {
        low = glm::min(low, glm::min(a, b));
        high = glm::max(high, glm::max(a, b));
    }
    // The mesh's bounds as the model and camera put them on screen; something reaching behind the
    // camera may cover anything.
    void AddMesh(const Mesh& mesh, const float* model, const glm::mat4& viewProjection, glm::vec2 size)
    {
        const std::optional<glm::vec4> bounds = RenderFrame::ScreenBounds(mesh, model, viewProjection, size);
        if (!bounds) {
            whole = true;
            return;
        }
        Add({bounds->x, bounds->y}, {bounds->z, bounds->w});
    }
};
}

// Gives the box to redraw as (x, y, width, height), or null for the whole window. Only the values
// of matching instances and quads may differ; a change in their number or grouping leaves nothing
// to pair up, so everything is drawn.
std::optional<glm::ivec4> Renderer::FindChangedArea()
{
    // What SameAsShown compared: anything but instance values and quads differing means the whole window.
    if (!_shownValid || _shownSize != _drawableSize)
        return std::nullopt;
    const RenderFrame& a = _frame;
    const RenderFrame& b = _shown;
    if (a.viewProjection != b.viewProjection || a.cameraPosition != b.cameraPosition ||
        a.lightDirection != b.lightDirection || a.backgroundBottom != b.backgroundBottom ||
        a.backgroundTop != b.backgroundTop || a.hasCamera != b.hasCamera || a.uiScreenSize != b.uiScreenSize ||
        a.instanceFloats.size() != b.instanceFloats.size() || a.batches.size() != b.batches.size())
        return std::nullopt;
    for (std::size_t i = 0; i < a.batches.size(); ++i)
        if (!SameBatch(a.batches[i], b.batches[i]))
            return std::nullopt;
    const std::size_t quads = a.ui ? a.ui->quads.size() : 0;
    if (quads != _shownUi.size() || (a.ui != nullptr) != _shownHadUi)
        return std::nullopt;
    CollectTextureVersions(_textureVersions);
    if (_textureVersions != _shownTextureVersions)
        return std::nullopt;

    const glm::vec2 size(_drawableSize);
    Area area;
    for (const RenderBatch& batch : a.batches) {
        const std::size_t stride = static_cast<std::size_t>(RenderFrame::InstanceFloats(batch.shader));
        for (int instance = 0; instance < batch.instances; ++instance) {
            // With three property slots the stride is 16 + 12 = 28 floats, so instance 2 of a
            // batch starting at float 100 begins at 156.
            const std::size_t first = batch.firstFloat + static_cast<std::size_t>(instance) * stride;
            if (std::equal(a.instanceFloats.begin() + static_cast<std::ptrdiff_t>(first),
                           a.instanceFloats.begin() + static_cast<std::ptrdiff_t>(first + stride),
                           b.instanceFloats.begin() + static_cast<std::ptrdiff_t>(first)))
                continue;
            // Both places count: the old one has to be painted over and the new one drawn. For a
            // change of colour alone the two boxes coincide.
            area.AddMesh(*batch.mesh, &b.instanceFloats[first], b.viewProjection, size);
            area.AddMesh(*batch.mesh, &a.instanceFloats[first], a.viewProjection, size);
            if (area.whole)
                return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < quads; ++i) {
        const UiQuad& now = a.ui->quads[i];
        const UiQuad& before = _shownUi[i];
        if (SameQuad(now, before))
            continue;
        // As with meshes, a quad that moved dirties where it was and where it is.
        area.Add(now.min, now.max);
        area.Add(before.min, before.max);
    }
    // Soft edges and rounding reach a little past the boxes.
    constexpr float Margin = 2.0f;
    // Rounded outwards, then kept inside the window: a change from 100.4 to 149.2 becomes 98 to
    // 152, 54 pixels wide.
    const glm::vec2 low = glm::clamp(glm::floor(area.low - Margin), glm::vec2(0.0f), size);
    const glm::vec2 high = glm::clamp(glm::ceil(area.high + Margin), glm::vec2(0.0f), size);
    const glm::vec2 extent = high - low;
    // Nothing found (a frame drawn because it was asked for), or most of the window: draw it all.
    if (extent.x <= 0.0f || extent.y <= 0.0f || extent.x * extent.y > 0.6f * size.x * size.y)
        return std::nullopt;
    return glm::ivec4(glm::ivec2(low), glm::ivec2(extent));
}

// Copies what the next comparison needs. The UI quads are copied by value because _frame only
// points at a list it does not own. The copied batches share ownership of their meshes, so a
// remembered mesh's address cannot be reused by a new one while it is compared.
void Renderer::RememberShown()
{
    _shown.viewProjection = _frame.viewProjection;
    _shown.cameraPosition = _frame.cameraPosition;
    _shown.lightDirection = _frame.lightDirection;
    _shown.backgroundBottom = _frame.backgroundBottom;
    _shown.backgroundTop = _frame.backgroundTop;
    _shown.hasCamera = _frame.hasCamera;
    _shown.uiScreenSize = _frame.uiScreenSize;
    _shown.batches = _frame.batches;
    _shown.instanceFloats = _frame.instanceFloats;
    _shownHadUi = _frame.ui != nullptr;
    if (_frame.ui)
        _shownUi = _frame.ui->quads;
    else
        _shownUi.clear();
    // Versions are stored as numbers at this moment, so a later repaint of a texture makes the
    // lists differ.
    CollectTextureVersions(_shownTextureVersions);
    _shownSize = _drawableSize;
    _shownValid = true;
}

// Fills both lists with what the eye can see of one scene, sorted ready for AddBatches. Items
// point at materials rather than owning them, so they are to be used while the renderers still
// hold those materials. Culling is by depth only: things off to the side are still collected.
void Renderer::Collect(const Eye& eye, const Scene* scene, std::vector<DrawItem>& opaque,
                       std::vector<DrawItem>& transparent)
{
    opaque.clear();
    transparent.clear();
    const Scene* active = scene;
    const glm::mat4& view = eye.view;
    const glm::vec3 cameraPosition = eye.position;
    const float nearPlane = eye.nearPlane;
    const float farPlane = eye.farPlane;
    // The enabled lists span the engine, so objects of other scenes have to be filtered out here.
    auto visible = [&](const Component& component) {
        return component.IsActiveAndEnabled() && component.gameObject().GetScene() == active;
    };
    // Depth of the bounds' centre; whole objects beyond the far plane or behind the near one are left out.
    auto place = [&](DrawItem& item, const glm::vec3& localCentre, float localRadius) {
        const glm::vec3 centre = glm::vec3(item.model * glm::vec4(localCentre, 1.0f));
        // The first three columns' lengths are the scales along the axes. The largest is used so
        // that the sphere still encloses an unevenly scaled object.
        const float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                      glm::length(glm::vec3(item.model[2]))});
        const float radius = localRadius * scale;
        item.distance = glm::vec3(view * glm::vec4(centre, 1.0f)).z;
        // With a near plane of 0.3, a centre at -0.5 and a radius of 1, the object is kept: it
        // reaches to 0.5.
        return item.distance + radius >= nearPlane && item.distance - radius <= farPlane;
    };
    std::size_t collected = 0;
    // The order runs on across meshes, sprites and lines, which makes it unique and settles ties
    // in both sorts.
    auto add = [&](DrawItem&& item) {
        item.order = collected++;
        if (item.transparent)
            transparent.push_back(std::move(item));
        else
            opaque.push_back(std::move(item));
    };

    for (const MeshRenderer* renderer : MeshRenderer::Enabled()) {
        if (!visible(*renderer) || !renderer->GetMesh() || !renderer->SharedMaterial())
            continue;
        const Material& material = *renderer->SharedMaterial();
        // A block faded all the way out is not drawn at all.
        if (material.Color().w <= 0.0f)
            continue;
        DrawItem item;
        item.source = renderer;
        item.mesh = renderer->GetMesh();
        item.material = &material;
        item.shader = material.ShaderIndex();
        item.texture = material.GetTexture(Material::MainTex()).get();
        item.model = renderer->transform().LocalToWorldMatrix();
        item.transparent = material.Transparent();
        const glm::vec3 low = item.mesh->BoundsMin();
        const glm::vec3 high = item.mesh->BoundsMax();
        // The sphere sits at the middle of the bounds, with half their diagonal as radius: about
        // 0.87 for a unit cube.
        if (place(item, (low + high) * 0.5f, glm::length(high - low) * 0.5f))
            add(std::move(item));
    }

    for (const SpriteRenderer* renderer : SpriteRenderer::Enabled()) {
        if (!visible(*renderer) || renderer->Color().w <= 0.0f)
            continue;
        const Material& material = renderer->SharedMaterial() ? *renderer->SharedMaterial() : *DefaultSpriteMaterial();
        DrawItem item;
        item.source = renderer;
        item.mesh = SpriteQuad();
        item.material = &material;
        // Sprites use the sprite shader even when their material names another; the material still
        // supplies the colour and property values.
        item.shader = Material::SpriteShaderIndex;
        // The sprite's own picture wins over the material's main texture.
        item.texture = renderer->Sprite() ? renderer->Sprite().get() : material.GetTexture(Material::MainTex()).get();
        // Kept apart from the material and multiplied in by AddBatches, so sprites of different
        // colours can share a material and a batch.
        item.tint = renderer->Color();
        const glm::vec2 size = renderer->Size();
        // The size is applied before the object's own transform, so scaling the object scales the
        // sprite further.
        item.model = glm::scale(renderer->transform().LocalToWorldMatrix(), glm::vec3(size, 1.0f));
        item.transparent = true;
        item.cull = false;
        // Half the diagonal of a unit quad is about 0.707, rounded up; the size is already in the
        // model matrix.
        if (place(item, glm::vec3(0.0f), 0.71f))
            add(std::move(item));
    }

    for (const LineRenderer* renderer : LineRenderer::Enabled()) {
        if (!visible(*renderer))
            continue;
        const Material& material = renderer->SharedMaterial() ? *renderer->SharedMaterial() : *DefaultLineMaterial();
        if (material.Color().w <= 0.0f)
            continue;
        // The ribbon depends on the eye's position, so the same line gets different corners for
        // the window and for a picture. Corners 0 and 1 are the two sides of the start, and corner
        // 2 continues corner 0 at the far end.
        const auto corners = renderer->Ribbon(cameraPosition);
        const glm::vec3 along = corners[2] - corners[0];
        const glm::vec3 across = corners[1] - corners[0];
        glm::vec3 normal = glm::cross(along, across);
        // A line without length or width has no cross product to normalize; dividing by its zero
        // length would fill the matrix with invalid numbers, so up is used instead.
        normal = glm::dot(normal, normal) > 1e-12f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
        DrawItem item;
        item.source = renderer;
        item.mesh = LineQuad();
        item.material = &material;
        item.shader = material.ShaderIndex();
        item.texture = material.GetTexture(Material::MainTex()).get();
        // Maps the unit ribbon onto the corners: x follows the length, y the width, and the origin
        // is the middle of the start edge. The point (1, -0.5) thus lands on corner 2.
        item.model = glm::mat4(glm::vec4(along, 0), glm::vec4(across, 0), glm::vec4(normal, 0),
                               glm::vec4((corners[0] + corners[1]) * 0.5f, 1));
        item.transparent = material.Transparent();
        item.cull = false;
        // The ribbon's middle is at x = 0.5, and half the longest axis is the radius. The normal
        // has length 1, so the radius is never below 0.5.
        if (place(item, glm::vec3(0.5f, 0.0f, 0.0f), 0.5f))
            add(std::move(item));
    }

    // Holds what AddBatches compares, so solid items that can share a draw end up next to each
    // other.
    auto key = [](const DrawItem& item) {
        return std::make_tuple(static_cast<int>(item.shader), item.mesh->Id(), item.texture ? item.texture->Id() : 0,
                               item.cull);
    };
    // Ties keep the order of collection. std::sort with the order as the last key gives what a stable
    // sort would, without the buffer std::stable_sort allocates every frame.
    std::sort(opaque.begin(), opaque.end(), [&](const DrawItem& a, const DrawItem& b) {
        return std::make_tuple(key(a), a.order) < std::make_tuple(key(b), b.order);
    });
    // Farthest first, so nearer see-through things blend over farther ones.
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
}

// Appends items in the given order and looks only at the last batch, never further back, since
// merging across others would break the far-to-near order of see-through items. Items of kinds A A
// B A therefore make three batches.
void Renderer::AddBatches(RenderFrame& frame, const std::vector<DrawItem>& items, bool blend)
{
    for (const DrawItem& item : items) {
        RenderBatch* batch = frame.batches.empty() ? nullptr : &frame.batches.back();
        const bool joins = batch && batch->blend == blend && batch->shader == item.shader && batch->mesh == item.mesh &&
                           batch->texture == item.texture && batch->cull == item.cull;
        if (!joins) {
            RenderBatch next;
            next.mesh = item.mesh;
            next.shader = item.shader;
            next.texture = item.texture;
            next.blend = blend;
            next.cull = item.cull;
            // Noted before this item's floats are appended, so it points at the first of them.
            next.firstFloat = frame.instanceFloats.size();
            frame.batches.push_back(std::move(next));
            // Adding a batch may move the vector's storage, so the pointer is taken again.
            batch = &frame.batches.back();
        }
        ++batch->instances;

        std::vector<float>& out = frame.instanceFloats;
        const float* matrix = glm::value_ptr(item.model);
        // The matrix, the colour and the property slots must add up to InstanceFloats for the
        // shader; readers step through the array by that stride.
        out.insert(out.end(), matrix, matrix + RenderFrame::MatrixFloats);
        const Material& material = *item.material;
        PushVector(out, material.Color() * item.tint);
        // The slots after "_BaseColor", in the shader's order, resolved once per shader.
        for (const Material::SlotProperty& slot : Material::InstanceProperties(item.shader)) {
            switch (slot.type) {
            case Material::PropertyType::Color:
            case Material::PropertyType::Vector: PushVector(out, material.GetVector(slot.property)); break;
            case Material::PropertyType::Float:
                // A single number still fills a slot of four, which keeps the stride simple.
                PushVector(out, glm::vec4(material.GetFloat(slot.property), 0, 0, 0));
                break;
            // Textures belong to the batch and take no floats.
            case Material::PropertyType::Texture: break;
            }
        }
    }
}

// Rebuilds _frame in place; clearing the vectors keeps their storage for the next frame. A null
// camera leaves no scene items and a black background, but the UI is still taken.
void Renderer::BuildFrame(const Camera* camera)
{
    _frame.batches.clear();
    _frame.instanceFloats.clear();
    _frame.hasCamera = camera != nullptr;
    _stats = {};
    if (camera) {
        const Scene* active = Engine::HasCurrent() ? &Engine::Current().ActiveScene() : nullptr;
        Collect({camera->ViewMatrix(), camera->transform().Position(), camera->NearClipPlane(), camera->FarClipPlane()},
                active, _opaque, _transparent);
        _frame.viewProjection = camera->ViewProjectionMatrix();
        _frame.cameraPosition = camera->transform().Position();
        _frame.lightDirection = glm::normalize(glm::vec3(-0.55f, 1.0f, -0.25f));
        _frame.backgroundBottom = camera->BackgroundBottom();
        _frame.backgroundTop = camera->BackgroundTop();
        AddBatches(_frame, _opaque, false);
        AddBatches(_frame, _transparent, true);
    } else {
        // The lists are members, so last frame's items would otherwise still be counted in the
        // stats.
        _opaque.clear();
        _transparent.clear();
        _frame.backgroundBottom = _frame.backgroundTop = glm::vec4(0, 0, 0, 1);
    }
    _frame.ui = _uiSource ? _uiSource() : nullptr;
    _frame.uiScreenSize = Camera::ScreenSize();

    // These describe the frame as built, even when OnRender then finds it unchanged and does not
    // draw it.
    _stats.opaqueItems = static_cast<int>(_opaque.size());
    _stats.transparentItems = static_cast<int>(_transparent.size());
    _stats.batches = static_cast<int>(_frame.batches.size());
    _stats.uiQuads = _frame.ui ? static_cast<int>(_frame.ui->quads.size()) : 0;
    // The background is one draw; the scene's batches and the UI's texture runs one each.
    _stats.drawCalls = (camera ? 1 : 0) + _stats.batches + (_frame.ui ? UiQuadRenderer::CountRuns(*_frame.ui) : 0);
}
