#include "engine/render/RenderFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {
// A 100 × 100 window looking straight at unit cubes laid out along x, one every 10 pixels: the
// projection maps x and y from -50 to 50 onto the window.
constexpr glm::ivec2 Window(100, 100);

RenderFrame CubesAt(const std::vector<float>& xs, float z = 0.0f)
{
    RenderFrame frame;
    frame.viewProjection = glm::ortho(-50.0f, 50.0f, -50.0f, 50.0f, -100.0f, 100.0f);
    RenderBatch batch;
    batch.mesh = Mesh::BevelledCube();
    batch.shader = Material::LitShaderIndex;
    const auto stride = static_cast<std::size_t>(RenderFrame::InstanceFloats(batch.shader));
    for (float x : xs) {
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, z));
        const float* floats = glm::value_ptr(model);
        frame.instanceFloats.insert(frame.instanceFloats.end(), floats, floats + RenderFrame::MatrixFloats);
        frame.instanceFloats.resize(frame.instanceFloats.size() + stride - RenderFrame::MatrixFloats, 0.0f);
        ++batch.instances;
    }
    frame.batches.push_back(batch);
    return frame;
}
}

TEST(RenderFrame, OnlyTheInstancesThatMayCoverAPartAreDrawnForIt)
{
    // Cubes centred at window x 10, 20, ... 90 (world -40 ... 40), each a pixel wide and tall.
    const RenderFrame frame = CubesAt({-40, -30, -20, -10, 0, 10, 20, 30, 40});
    struct Case {
        const char* name;
        glm::ivec4 box;           // x, y, width, height from the bottom left
        std::pair<int, int> run;  // first, count
    };
    const Case cases[] = {
        {"the whole window", {0, 0, 100, 100}, {0, 9}},
        {"around the third cube", {28, 48, 4, 4}, {2, 1}},
        {"from the third to the fifth", {29, 45, 22, 10}, {2, 3}},
        {"a pixel off an edge still counts (smoothing)", {31, 48, 3, 4}, {2, 1}},
        {"between two cubes, well clear of both", {34, 40, 3, 20}, {0, 0}},
        {"above every cube", {0, 70, 100, 20}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame.InstancesTouching(frame.batches.front(), c.box, Window), c.run);
    }
}

TEST(RenderFrame, WhatReachesBehindTheCameraMayCoverAnything)
{
    RenderFrame frame = CubesAt({-40, 40});
    // A perspective camera at the origin looking down -z: the first cube stands around it.
    frame.viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    frame.instanceFloats.assign(frame.instanceFloats.size(), 0.0f);
    const auto stride = static_cast<std::size_t>(RenderFrame::InstanceFloats(Material::LitShaderIndex));
    const glm::mat4 around = glm::mat4(1.0f);
    const glm::mat4 ahead = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));
    std::copy_n(glm::value_ptr(around), RenderFrame::MatrixFloats, frame.instanceFloats.begin());
    std::copy_n(glm::value_ptr(ahead), RenderFrame::MatrixFloats,
                frame.instanceFloats.begin() + static_cast<std::ptrdiff_t>(stride));
    EXPECT_FALSE(RenderFrame::ScreenBounds(*frame.batches.front().mesh, frame.instanceFloats.data(),
                                           frame.viewProjection, glm::vec2(Window)));
    // A corner of the window far from the cube ahead still takes the one around the camera.
    EXPECT_EQ(frame.InstancesTouching(frame.batches.front(), {0, 0, 5, 5}, Window), std::make_pair(0, 1));
}
