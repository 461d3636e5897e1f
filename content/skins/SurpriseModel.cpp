/*
 * Builds the gift upward from an origin at the floor of the cell, so that scaling or tilting the
 * origin works from the box's base. Ribbon and bow are merged from stretched copies of one cube
 * and one ball. The bow is a child of the origin: it follows the box, and its own motion comes on
 * top.
 */
#include "content/skins/SurpriseModel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

namespace {
constexpr float Box = 0.92f;

std::shared_ptr<const Mesh> Ribbon()
{
    static const auto cube = Mesh::BevelledCube(1.0f, 0.01f, 1);
    // The ribbon shares the box's origin at its base, hence the lift by half a box; being 0.02
    // larger than the box makes it stand out by 0.01.
    const glm::mat4 centre = glm::translate(glm::mat4(1.0f), {0.0f, Box * 0.5f, 0.0f});
    return Mesh::Combine({{cube, glm::scale(centre, {Box + 0.02f, Box + 0.02f, 0.16f})},
                          {cube, glm::scale(centre, {0.16f, Box + 0.02f, Box + 0.02f})}},
                         "GiftRibbon");
}

// Two loops leaning apart and a knot between them.
std::shared_ptr<const Mesh> Bow()
{
    static const auto ball = Mesh::Sphere(0.5f, 20, 12);
    auto loop = [](float side) {
        glm::mat4 placed = glm::translate(glm::mat4(1.0f), {side * 0.13f, 0.08f, 0.0f});
        placed = glm::rotate(placed, glm::radians(side * -35.0f), {0.0f, 0.0f, 1.0f});
        // The last call acts first: the ball is stretched, then leaned, then moved aside.
        // Stretching after the lean would skew it.
        return glm::scale(placed, {0.26f, 0.14f, 0.16f});
    };
    return Mesh::Combine({{ball, loop(-1.0f)},
                          {ball, loop(1.0f)},
                          {ball, glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.05f, 0.0f}), glm::vec3(0.13f))}},
                         "GiftBow");
}
}

SurpriseModel::Parts SurpriseModel::Build(GameObject& root)
{
    static const auto box = Mesh::BevelledCube(Box, 0.05f, 2);
    static const auto ribbon = Ribbon();
    static const auto bow = Bow();
    static const auto boxMaterial = Models::LitMaterial({0.93f, 0.3f, 0.58f, 1.0f}, {0.14f, 0.03f, 0.08f, 1.0f});
    static const auto ribbonMaterial = Models::LitMaterial({1.0f, 0.84f, 0.22f, 1.0f}, {0.22f, 0.15f, 0.02f, 1.0f});

    GameObject& origin = Models::AddPivot(root, "Origin", {0.0f, SurpriseModel::OriginRestY, 0.0f});
    Models::AddModel(origin, "Box", box, boxMaterial, {0.0f, Box * 0.5f, 0.0f});
    Models::AddModel(origin, "Ribbon", ribbon, ribbonMaterial, {0.0f, 0.0f, 0.0f});
    // Level with the ribbon's top: 0.46 + 0.94 / 2 = 0.93.
    GameObject& bowObject = Models::AddModel(origin, "Bow", bow, ribbonMaterial, {0.0f, Box + 0.01f, 0.0f});
    return {&origin, &bowObject};
}
