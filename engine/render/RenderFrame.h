#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class Mesh;
class Texture;
struct UiDrawList;

// One instanced draw: every instance shares the mesh, the shader, the texture and the render state;
// per instance the model matrix and the shader's property values follow each other in the frame's
// instance floats (16 floats of matrix, then 4 per property slot).
struct RenderBatch {
    std::shared_ptr<const Mesh> mesh;
    std::size_t shader = 0;            // the index of the material's shader (Material::ShaderAt)
    const Texture* texture = nullptr;  // null: white
    bool blend = false;
    bool cull = true;
    std::size_t firstFloat = 0;
    int instances = 0;
};

// Everything the GL side needs to draw one frame, built on the CPU side without GL.
struct RenderFrame {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 lightDirection{0.0f, 1.0f, 0.0f};  // toward the light
    glm::vec4 backgroundBottom{0.0f};
    glm::vec4 backgroundTop{0.0f};
    bool hasCamera = false;
    // A picture on nothing: cleared to transparent, no background drawn, alpha kept when read back.
    bool clearBackground = false;
    std::vector<RenderBatch> batches;
    std::vector<float> instanceFloats;
    const UiDrawList* ui = nullptr;
    glm::vec2 uiScreenSize{540.0f, 960.0f};  // the UI's pixel space (the screen size)

    static constexpr int MatrixFloats = 16;
    static int InstanceFloats(std::size_t shader);

    // Where a mesh's bounds fall in a window of `size` pixels, as (min x, min y, max x, max y) from the
    // bottom left: the box around its eight corners as the model and the camera put them. Null when a
    // corner reaches behind the camera (it may then cover anything).
    static std::optional<glm::vec4> ScreenBounds(const Mesh& mesh, const float* model, const glm::mat4& viewProjection,
                                                 glm::vec2 size);
    // The instances of the batch that may cover part of the box (x, y, width, height in window pixels),
    // as one run: (first, count). The run spans from the first to the last that may, so those between
    // are drawn too; (0, 0) when none may.
    std::pair<int, int> InstancesTouching(const RenderBatch& batch, glm::ivec4 box, glm::ivec2 size) const;
};
