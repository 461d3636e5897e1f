#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;
class Mesh;
class Texture;

// Draws meshes into a picture on the processor, with no GL: pictures of models for the UI, made the
// same way with a window, offscreen or headless. An orthographic view along a camera's rotation, a
// depth buffer, soft diffuse light with ambient, translucent colours blended over what is drawn, and
// supersampling for smooth edges.
class SoftwareRaster {
public:
    // A model's meshes as drawn from its root: each mesh with its placement under the root and its
    // material's colours.
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        glm::mat4 placement{1.0f};
        glm::vec4 color{1.0f};
        glm::vec3 emission{0.0f};
    };
    // Every mesh renderer in the tree, whether the tree is active or not.
    static std::vector<Part> Capture(const GameObject& root);

    SoftwareRaster(int width, int height, int supersample = 2);

    // The world point `centre` at the picture's middle, `unitsAcross` world units across its width, seen
    // along the rotation's forward (+z) with its up (+y) upward.
    void SetView(const glm::quat& rotation, const glm::vec3& centre, float unitsAcross);
    // The direction the light comes from (toward the light).
    void SetLight(const glm::vec3& towardLight);
    void Clear(const glm::vec4& color = glm::vec4(0.0f));

    // A colour with alpha below 1 is blended over what lies behind and leaves the depth as it was.
    void DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color,
                  const glm::vec3& emission = glm::vec3(0.0f));
    // The parts, each placed under `model`, with their alpha times `alpha`.
    void DrawParts(const std::vector<Part>& parts, const glm::mat4& model, float alpha = 1.0f);

    // The picture, averaged down to its size; rows from the top, as textures hold them.
    std::shared_ptr<Texture> MakeTexture(const std::string& name) const;
    // One pixel of the picture (x to the right, y downward from the top), averaged down.
    glm::vec4 Pixel(int x, int y) const;
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    glm::vec3 Project(const glm::vec3& world) const;

    int _width;
    int _height;
    int _supersample;
    int _bufferWidth;
    int _bufferHeight;
    std::vector<glm::vec4> _color;
    std::vector<float> _depth;
    glm::vec3 _right{1.0f, 0.0f, 0.0f};
    glm::vec3 _up{0.0f, 1.0f, 0.0f};
    glm::vec3 _forward{0.0f, 0.0f, 1.0f};
    glm::vec3 _centre{0.0f};
    float _pixelsPerUnit = 1.0f;
    glm::vec3 _towardLight{0.3f, 0.9f, -0.3f};
};
