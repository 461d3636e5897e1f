/*
 * Lays out per-instance data and works out which part of the window a mesh covers, so a redraw can
 * be limited to a box. InstancesTouching projects each instance through ScreenBounds and narrows a
 * batch to the run that matters.
 */
#include "engine/render/RenderFrame.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

int RenderFrame::InstanceFloats(std::size_t shader) { return MatrixFloats + 4 * Material::PropertySlots(shader); }

std::optional<glm::vec4> RenderFrame::ScreenBounds(const Mesh& mesh, const float* model,
                                                   const glm::mat4& viewProjection, glm::vec2 size)
{
    const glm::mat4 toClip = viewProjection * glm::make_mat4(model);
    const glm::vec3 a = mesh.BoundsMin();
    const glm::vec3 b = mesh.BoundsMax();
    glm::vec2 low{1e30f};
    glm::vec2 high{-1e30f};
    // The three low bits of the corner number choose min or max on x, y and z, so 0 to 7 visits
    // all eight corners.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip =
            toClip * glm::vec4((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z, 1.0f);
        // Dividing by a w near zero or below would throw the point far off or mirror it.
        if (clip.w <= 1e-4f)
            return std::nullopt;
        // Clip positions from -1 to 1 become pixels: x = 0 in a window 800 wide lands at 400.
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * size;
        low = glm::min(low, pixel);
        high = glm::max(high, pixel);
    }
    return glm::vec4(low, high);
}

std::pair<int, int> RenderFrame::InstancesTouching(const RenderBatch& batch, glm::ivec4 box, glm::ivec2 size) const
{
    if (!batch.mesh || batch.instances <= 0)
        return {0, 0};
    // A pixel of slack each way: edges are smoothed, and the corners' box is rounded to whole pixels.
    const glm::vec2 low = glm::vec2(box.x, box.y) - 1.0f;
    const glm::vec2 high = glm::vec2(box.x + box.z, box.y + box.w) + 1.0f;
    const auto stride = static_cast<std::size_t>(InstanceFloats(batch.shader));
    int first = -1;
    int last = -1;
    for (int instance = 0; instance < batch.instances; ++instance) {
        const float* model = &instanceFloats[batch.firstFloat + static_cast<std::size_t>(instance) * stride];
        const std::optional<glm::vec4> bounds = ScreenBounds(*batch.mesh, model, viewProjection, glm::vec2(size));
        // An instance without bounds counts as touching, since it may cover anything.
        const bool touches =
            !bounds || (bounds->x <= high.x && bounds->z >= low.x && bounds->y <= high.y && bounds->w >= low.y);
        if (!touches)
            continue;
        if (first < 0)
            first = instance;
        last = instance;
    }
    if (first < 0)
        return {0, 0};
    // If only instances 1 and 4 touch, this gives (1, 4) and draws 1 to 4.
    return {first, last - first + 1};
}
