#pragma once
#include <glm/glm.hpp>
#include <memory>

class GameObject;
class Material;
class Mesh;

// Pieces of the models built in code.
namespace Models {
// A named child of `parent` at a local position, drawing the mesh with the material.
GameObject& AddModel(GameObject& parent, const char* name, std::shared_ptr<const Mesh> mesh,
                     std::shared_ptr<Material> material, const glm::vec3& localPosition);
}
