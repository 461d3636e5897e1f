#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Material;
class Mesh;
class Texture;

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

// A softly lit material of that colour, glowing faintly with the emission.
std::shared_ptr<Material> LitMaterial(const glm::vec4& color, const glm::vec4& emission = {0.0f, 0.0f, 0.0f, 1.0f});

// A box of that size centred on the origin with rounded edges (the rounding scales with the box).
std::shared_ptr<const Mesh> Box(const glm::vec3& size, float bevel = 0.08f, const std::string& name = "Box");

// A picture painted pixel by pixel: `paint` gets the pixel's centre in [0, 1] (y down from the top row)
// and gives its RGBA colour.
std::shared_ptr<Texture> Painted(int width, int height, const std::function<glm::vec4(glm::vec2)>& paint,
                                 const std::string& name);
}
