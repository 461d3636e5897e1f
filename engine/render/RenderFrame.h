#pragma once
#include <cstdint>
#include <memory>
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
    std::size_t shader = 0;  // the index of the material's shader (Material::ShaderAt)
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
};
