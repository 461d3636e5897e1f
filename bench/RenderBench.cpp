/*
 * Measures the CPU cost of one rendered frame on a fixed scene, first with frame building alone,
 * then with submission to a GL context as well. Both benchmarks fill a Board through BuildBoard,
 * hand its UI list to the renderer by reference, and then animate the blocks before each frame.
 * Board keeps plain pointers to scene objects and materials next to the textures it owns, so it
 * must stay alive while frames are drawn. Animation time advances by a fixed sixtieth of a second
 * per iteration, so a given iteration sees the same scene on each run.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/BlockShader.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/GameObject.h"

// The full board as the game shows it: 25 cells with their own colours, 25 blocks with their own
// block materials, the twelve grid lines, ten shards, and a HUD-sized UI draw list (counters, icons,
// labels and buttons: about 200 quads over a glyph atlas and an icon sheet).
namespace {
struct Board {
    std::vector<Material*> blockMaterials;
    std::vector<GameObject*> blocks;
    UiDrawList hud;
    // 64 bytes are 4 x 4 texels of four channels, all 255, so both sheets are opaque white. Quads
    // refer to them by raw pointer, and these shared_ptrs keep them alive.
    std::shared_ptr<Texture> glyphs = std::make_shared<Texture>(4, 4, std::vector<std::uint8_t>(64, 255), "glyphs");
    std::shared_ptr<Texture> icons = std::make_shared<Texture>(4, 4, std::vector<std::uint8_t>(64, 255), "icons");
};

void BuildBoard(Board& board)
{
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().SetEulerAngles({52, 45, 0});
    // The rotation has to be set first, because Forward() depends on it. Backing off 23 units
    // along the view direction keeps the origin, the centre of the board, in the middle of the
    // view.
    cameraObject.transform().SetPosition(-cameraObject.transform().Forward() * 23.0f);
    cameraObject.AddComponent<Camera>();

    const auto plane = Mesh::Plane();
    const auto cube = Mesh::BevelledCube(0.86f, 0.1f, 3);
    const auto crystal = Mesh::Crystal(0.16f, 0.46f);
    auto cellMaterial = std::make_shared<Material>(Material::LitShader);
    auto blockMaterial = std::make_shared<Material>(BlockShader::Name());
    auto shardMaterial = std::make_shared<Material>(Material::LitShader);
    auto lineMaterial = std::make_shared<Material>(Material::UnlitShader);
    for (int z = -2; z <= 2; ++z)
        for (int x = -2; x <= 2; ++x) {
            GameObject& cell = GameObject::Create("Cell");
            cell.transform().SetPosition({x, 0, z});
            cell.AddComponent<MeshRenderer>(plane, cellMaterial).material().SetColor({0.17f, 0.18f, 0.23f, 1});
            GameObject& block = GameObject::Create("Block");
            block.transform().SetPosition({x, 0, z});
            // The block sits at floor level and its body is a child raised by 0.43, half of the
            // 0.86 given to BevelledCube. Scaling the block in MoveBlocks therefore scales around
            // the floor point.
            GameObject& body = GameObject::Create("Body", block);
            body.transform().SetLocalPosition({0, 0.43f, 0});
            // blockMaterials and blocks grow together, so one index means the same block in both.
            // MoveBlocks relies on that.
            board.blockMaterials.push_back(&body.AddComponent<MeshRenderer>(cube, blockMaterial).material());
            board.blocks.push_back(&block);
        }
    for (int i = 0; i < 10; ++i) {
        GameObject& shard = GameObject::Create("Bonus");
        // Integer arithmetic lays the ten shards in two rows of five: i = 7 gives x = 0 and z = 1.
        shard.transform().SetPosition({i % 5 - 2, 0.5f, i / 5});
        shard.AddComponent<MeshRenderer>(crystal, shardMaterial);
    }
    // Each pass adds four lines, two along each axis: i = 1 gives offsets -0.5 and 0.5, i = 3
    // gives the outer edges -2.5 and 2.5.
    for (int i = 1; i <= 3; ++i) {
        const float a = 0.5f - i;
        const float b = i - 0.5f;
        for (const auto& [start, end] : {std::pair{glm::vec3(a, 0, -2.5f), glm::vec3(a, 0, 2.5f)},
                                         std::pair{glm::vec3(b, 0, -2.5f), glm::vec3(b, 0, 2.5f)},
                                         std::pair{glm::vec3(-2.5f, 0, a), glm::vec3(2.5f, 0, a)},
                                         std::pair{glm::vec3(-2.5f, 0, b), glm::vec3(2.5f, 0, b)}}) {
            GameObject& line = GameObject::Create("line");
            // The small lift keeps the lines from lying in the same plane as the cells at height
            // 0.
            line.transform().SetPosition({0, 0.01f, 0});
            line.AddComponent<LineRenderer>(start, end, 0.045f, lineMaterial);
        }
    }

    // Eight HUD widgets: a rounded panel, an icon and a label of twelve glyphs each, then two buttons.
    for (int widget = 0; widget < 10; ++widget) {
        UiQuad panel;
        panel.min = {20.0f + widget * 50.0f, 880};
        panel.max = panel.min + glm::vec2(48, 60);
        panel.cornerRadius = 12;
        board.hud.quads.push_back(panel);
        // Icon and letters copy the panel's rectangle and change only the texture settings. Ten
        // widgets of 1 + 1 + 16 quads make 180.
        UiQuad icon = panel;
        icon.texture = board.icons.get();
        board.hud.quads.push_back(icon);
        for (int glyph = 0; glyph < 16; ++glyph) {
            UiQuad letter = panel;
            letter.texture = board.glyphs.get();
            letter.alphaMask = true;
            board.hud.quads.push_back(letter);
        }
    }
}

// What the game does to the blocks every frame: the glow point turns, the bomb pulses.
void MoveBlocks(Board& board, float time)
{
    for (std::size_t i = 0; i < board.blockMaterials.size(); ++i) {
        Material& material = *board.blockMaterials[i];
        const glm::vec3 centre = board.blocks[i]->transform().Position() + glm::vec3(0, 0.43f, 0);
        // The point circles the body's centre at radius 1 and half a unit above it. Adding i
        // shifts each block's phase by one radian, so neighbours differ.
        material.SetVector("_Point", glm::vec4(centre + glm::vec3(std::cos(time + i), 0.5f, std::sin(time + i)), 0));
        material.SetColor("_PointColor", {0.55f, 0.85f, 1, 1});
        material.SetFloat("_PointRadius", 2);
        material.SetVector("_EdgeVector", {1, 1, 1, 0});
        material.SetFloat("_EdgeVisibility", 0.5f);
    }
    // The scale swings between 0.84 and 1.00. The first block is read without a check, so the
    // board must have been built.
    board.blocks[0]->transform().SetLocalScale(glm::vec3(0.92f + 0.08f * std::sin(time)));
}

void BM_BuildFrame(benchmark::State& state)
{
    Engine engine;
    Board board;
    BuildBoard(board);
    Renderer& renderer = engine.Service<Renderer>();
    renderer.SetUiSource([&board] { return &board.hud; });
    float time = 0;
    for (auto _ : state) {
        // The animation runs inside the timed loop, so its material updates are part of the
        // reported time.
        MoveBlocks(board, time += 1.0f / 60.0f);
        renderer.BuildFrame(Camera::Main());
        benchmark::DoNotOptimize(renderer.Frame().instanceFloats.data());
    }
    // The counters are read once after the loop and describe the last frame, not an average.
    state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
    state.counters["batches"] = renderer.LastFrame().batches;
    state.counters["ui_quads"] = renderer.LastFrame().uiQuads;
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// The same frame built and submitted to a real GL context (Mesa's offscreen driver, no display).
// The main thread's CPU time is building and submitting; llvmpipe rasterises on its own threads.
void BM_DrawFrameOffscreen(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // setenv is called with overwrite 0, so a driver already chosen in the environment wins.
    Application application(Application::Options{});
    if (!application.Open()) {
        state.SkipWithError("No GL context with SDL_VIDEODRIVER=offscreen");
        return;
    }
    Board board;
    BuildBoard(board);
    Renderer& renderer = application.GetEngine().Service<Renderer>();
    renderer.SetUiSource([&board] { return &board.hud; });
    float time = 0;
    for (auto _ : state) {
        MoveBlocks(board, time += 1.0f / 60.0f);
        renderer.OnRender();
        // The capture runs with the timer stopped, so reading the image back is left out of the
        // result.
        state.PauseTiming();
        glm::ivec2 size{0};
        benchmark::DoNotOptimize(renderer.CaptureNow(1, size).size());
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
}
BENCHMARK(BM_DrawFrameOffscreen)->Unit(benchmark::kMicrosecond);
}

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
