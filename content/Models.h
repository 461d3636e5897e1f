#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class GameObject;
class Material;
class Mesh;

// Pieces of the models built in code.
namespace Models {
// A named child of `parent` at a local position, drawing the mesh with the material.
GameObject& AddModel(GameObject& parent, const char* name, std::shared_ptr<const Mesh> mesh,
                     std::shared_ptr<Material> material, const glm::vec3& localPosition);
// A named empty child at a local position: a pivot that animations turn, lift or scale.
GameObject& AddPivot(GameObject& parent, const char* name, const glm::vec3& localPosition);

// A flat convex outline in the xz plane pulled up along y into a flat-shaded slab centred on y = 0.
std::shared_ptr<const Mesh> Slab(const std::vector<glm::vec2>& outline, float thickness, const char* name = "Slab");
// A slab shaped like a sector of a disc, from one angle to another (radians, counter-clockwise from +x
// toward +z); a whole turn makes a coin. Sectors up to half a turn are convex, as Slab needs.
std::shared_ptr<const Mesh> Disc(float radius, float thickness, float fromAngle, float toAngle, int segments = 32);

// The lit material of skin models: a main colour and a faint glow of its own so it reads in shade.
std::shared_ptr<Material> LitMaterial(const glm::vec4& color, const glm::vec4& emission);
}
