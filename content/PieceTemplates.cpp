/*
 * Builds the game's pieces in code and hands out one lasting template for each kind. A getter
 * makes its Template on the first call from a name and a build function; the build function hangs
 * models under the given root and adds the piece's component, and the block and voxel builders
 * then fill that component through the setters. Meshes and materials sit in function-local
 * statics, so later builds pass on the same objects and they must be treated as shared. Heights
 * are measured up from the root's origin, the point where the piece stands on its cell.
 */
#include "content/PieceTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/BlockShader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "pieces/BombBlock.h"
#include "pieces/Bonus.h"
#include "pieces/SimpleBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "util/Models.h"

namespace {
using Models::AddModel;

// Pieces rest with their base on the cell: the body sits half its height above the piece's origin.
constexpr float BodySize = 0.86f;

// Makes a new material on each call; the builders keep the result in a static, so a kind of block
// holds one material instead of one per piece.
std::shared_ptr<Material> BlockMaterial(const glm::vec4& body)
{
    auto material = std::make_shared<Material>(BlockShader::Name());
    material->SetColor(body);
    return material;
}

// The ordinary block: a plain cube with softly rounded edges.
void BuildSimple(GameObject& root)
{
    static const auto mesh = Mesh::BevelledCube(BodySize, 0.08f, 3);
    static const auto material = BlockMaterial({0.90f, 0.94f, 1.0f, 1.0f});
    // The cube is centred on its own origin, so a lift of half of 0.86 puts its underside at y = 0
    // and its top at 0.86.
    AddModel(root, "Body", mesh, material, {0.0f, BodySize * 0.5f, 0.0f});
    auto& block = root.AddComponent<SimpleBlock>();
    PieceTemplates::Configure(block, BlockType::Simple, {0.55f, 0.85f, 1.0f, 1.0f}, 0.5f);
}

// The bomb: a dark round body with a fuse and a glowing tip, so it reads as a bomb without its colour.
void BuildBomb(GameObject& root)
{
    static const auto body = Mesh::Sphere(BodySize * 0.5f, 24, 16);
    static const auto fuse = Mesh::Cylinder(0.07f, 0.2f, 12);
    static const auto tip = Mesh::Sphere(0.09f, 12, 8);
    static const auto bodyMaterial = BlockMaterial({0.24f, 0.21f, 0.23f, 1.0f});
    static const auto fuseMaterial = BlockMaterial({0.75f, 0.65f, 0.50f, 1.0f});
    static const auto tipMaterial = [] {
        auto material = std::make_shared<Material>(Material::LitShader);
        material->SetColor({1.0f, 0.55f, 0.2f, 1.0f});
        material->SetColor("_Emission", {1.0f, 0.45f, 0.1f, 1.0f});
        return material;
    }();
    AddModel(root, "Body", body, bodyMaterial, {0.0f, BodySize * 0.5f, 0.0f});
    // The fuse is 0.2 tall and centred at 0.92, so it runs from 0.82 to 1.02 with its foot sunk
    // 0.04 into the ball, whose top is at 0.86. The spark, centred at 1.05 with radius 0.09,
    // covers the fuse's upper end.
    AddModel(root, "Fuse", fuse, fuseMaterial, {0.0f, BodySize + 0.06f, 0.0f});
    AddModel(root, "Spark", tip, tipMaterial, {0.0f, BodySize + 0.19f, 0.0f});
    auto& bomb = root.AddComponent<BombBlock>();
    PieceTemplates::Configure(bomb, BlockType::Bomb, {1.0f, 0.35f, 0.2f, 1.0f}, 0.8f);
}

// The stone: a squat, heavily rounded slab with a hit mark on top that dims when it cracks.
void BuildStone(GameObject& root)
{
    static const auto body = Mesh::BevelledCube(BodySize, 0.2f, 4);
    static const auto mark = Mesh::Cylinder(0.5f, 0.04f, 6);
    static const auto bodyMaterial = BlockMaterial({0.72f, 0.72f, 0.75f, 1.0f});
    static const auto markMaterial = [] {
        auto material = std::make_shared<Material>(Material::UnlitShader);
        material->SetColor({0.20f, 0.22f, 0.28f, 1.0f});
        return material;
    }();
    // The crack a first hit leaves: a dark zigzag across the top that runs on down the face turned to the camera.
    static const auto crack = [] {
        // The crack is measured from the body's centre, not its foot: `half` is the height of the
        // top, and the path's points are x and z on it. The last point lies at z = -half, the
        // front edge. `lift` is half the strips' thickness of 0.012, so their undersides lie in
        // the plane of the face and the rest stands out from it.
        constexpr float half = BodySize * 0.5f;
        constexpr float lift = 0.006f;
        const std::vector<glm::vec2> path{{-0.38f, 0.12f}, {-0.20f, -0.02f}, {-0.08f, 0.14f}, {0.10f, 0.04f},
                                          {0.16f, -0.18f}, {0.28f, -0.30f},  {0.24f, -half}};
        static const auto unit = Mesh::BevelledCube(1.0f, 0.0f, 1);
        std::vector<Mesh::Part> parts;
        // One thin box joins each pair of neighbouring points, so seven points give six boxes.
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const glm::vec2 from = path[i];
            const glm::vec2 to = path[i + 1];
            const glm::vec2 along = to - from;
            const glm::vec2 middle = (from + to) * 0.5f;
            glm::mat4 placement = glm::translate(glm::mat4(1.0f), {middle.x, half + lift, middle.y});
            // A positive turn about y carries +x toward -z, so the angle from x to z has to be
            // negated. The first leg goes 0.18 in x and -0.14 in z: atan2 gives about -38 degrees
            // and the box turns by +38.
            placement = glm::rotate(placement, -std::atan2(along.y, along.x), glm::vec3(0.0f, 1.0f, 0.0f));
            // The scale is multiplied on last so that it acts first, along the unit box's own
            // axes. The extra 0.03 makes neighbouring boxes overlap at the bends: the first leg is
            // 0.228 long, its box 0.258.
            placement = glm::scale(placement, {glm::length(along) + 0.03f, 0.012f, 0.035f});
            parts.push_back({unit, placement});
        }
        // Down the backward face (-z), which the camera sees, from where the zigzag leaves the top.
        glm::mat4 down = glm::translate(glm::mat4(1.0f), {0.21f, half - 0.16f, -half - lift});
        down = glm::rotate(down, glm::radians(12.0f), glm::vec3(0.0f, 0.0f, 1.0f));
        parts.push_back({unit, glm::scale(down, {0.035f, 0.32f, 0.012f})});
        return Mesh::Combine(parts, "StoneCrack");
    }();
    static const auto crackMaterial = [] {
        auto material = std::make_shared<Material>(Material::UnlitShader);
        material->SetColor({0.16f, 0.17f, 0.20f, 1.0f});
        return material;
    }();
    AddModel(root, "Body", body, bodyMaterial, {0.0f, BodySize * 0.5f, 0.0f});
    GameObject& counter = AddModel(root, "Counter", mark, markMaterial, {0.0f, BodySize + 0.01f, 0.0f});
    // The scale also halves the thickness, from 0.04 to 0.02. Centred 0.01 above the body, the
    // mark therefore rests its underside exactly at 0.86.
    counter.transform().SetLocalScale(glm::vec3(0.5f));
    // Placed at the body's centre because the crack's mesh is measured from there.
    GameObject& cracks = AddModel(root, "Crack", crack, crackMaterial, {0.0f, BodySize * 0.5f, 0.0f});
    auto& stone = root.AddComponent<StoneBlock>();
    PieceTemplates::SetCrack(stone, cracks);
    PieceTemplates::Configure(stone, BlockType::Stone, {0.6f, 0.6f, 0.65f, 1.0f}, 0.3f);
    PieceTemplates::SetCounter(stone, counter);
}

// The shard: a small glowing crystal standing on the cell.
void BuildShard(GameObject& root)
{
    static const auto mesh = Mesh::Crystal(0.2f, 0.55f);
    static const auto material = [] {
        auto made = std::make_shared<Material>(Material::LitShader);
        made->SetColor({0.45f, 0.90f, 1.0f, 1.0f});
        made->SetColor("_Emission", {0.15f, 0.45f, 0.6f, 1.0f});
        return made;
    }();
    // No lift of half the height here, unlike the cube and the ball: the crystal's own origin is
    // taken as its foot.
    AddModel(root, "Crystal", mesh, material, {0.0f, 0.0f, 0.0f});
    root.AddComponent<Bonus>();
}

// The voxel: a bright cube with a mount on top for the skin it wears.
void BuildVoxel(GameObject& root)
{
    static const auto mesh = Mesh::BevelledCube(BodySize, 0.12f, 3);
    static const auto material = [] {
        auto made = std::make_shared<Material>(Material::LitShader);
        made->SetColor({1.0f, 0.82f, 0.35f, 1.0f});
        made->SetColor("_Emission", {0.18f, 0.12f, 0.02f, 1.0f});
        return made;
    }();
    AddModel(root, "Body", mesh, material, {0.0f, BodySize * 0.5f, 0.0f});
    GameObject& mount = GameObject::Create("SkinOffset", root);
    // A skin part that reaches down to y = -0.5 in its own space, as the burger's bottom bun does,
    // stands on the cell when the skin hangs here without a further offset.
    mount.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto& voxel = root.AddComponent<::Voxel>();
    PieceTemplates::SetSkinOffset(voxel, mount);
}
}

void PieceTemplates::Configure(ColoredDestroyableBlock& block, BlockType type, const glm::vec4& pointColor,
                               float edgeVisibility)
{
    block._type = type;
    block._pointColor = pointColor;
    block._edgeVisibility = edgeVisibility;
}

// Keeps the child's address, not a copy, so the child must live as long as the stone uses it; both
// belong to the same root.
void PieceTemplates::SetCounter(StoneBlock& stone, GameObject& counter) { stone._counter = &counter; }

void PieceTemplates::SetCrack(StoneBlock& stone, GameObject& crack) { stone._crack = &crack; }

// The leading colons are needed: inside this class, plain `Voxel` names the getter, not the
// component.
void PieceTemplates::SetSkinOffset(::Voxel& voxel, GameObject& mount) { voxel._skinOffset = &mount; }

// The static is built once and each call returns that same object, which is what makes comparing
// templates by address work. Hold the result by reference, since a copy would have another
// address.
const Template& PieceTemplates::Simple()
{
    static const Template made("SimpleBlock", BuildSimple);
    return made;
}

const Template& PieceTemplates::Bomb()
{
    static const Template made("BombBlock", BuildBomb);
    return made;
}

const Template& PieceTemplates::Stone()
{
    static const Template made("StoneBlock", BuildStone);
    return made;
}

const Template& PieceTemplates::Shard()
{
    static const Template made("Shard", BuildShard);
    return made;
}

const Template& PieceTemplates::Voxel()
{
    static const Template made("Voxel", BuildVoxel);
    return made;
}
