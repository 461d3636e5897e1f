#pragma once
#include <functional>

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "scene/GameScene.h"
#include "tests/support/TempPlayerFolder.h"

// The game scene with its HUD, headless, stepped with the fixed clock, in a new player's folder.
class HudTestScene {
public:
    HudTestScene()
    {
        Device::SetDpiQuery([] { return 254.0f; });
        Random::Seed(3);
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        engine.Frame();
        // The menu is ready once the start-up routine has brought the record and the services up.
        engine.RunUntil([this] { return scene.controller->IsStarted(); }, 10.0f);
    }
    ~HudTestScene() { Device::Reset(); }
    HudTestScene(const HudTestScene&) = delete;
    HudTestScene& operator=(const HudTestScene&) = delete;

    // Frames until the condition holds; false when it did not within the limit of game time.
    bool RunUntil(const std::function<bool()>& condition, float limitSeconds = 30.0f)
    {
        return engine.RunUntil(condition, limitSeconds);
    }
    float Step() { return engine.FixedStep(); }

    // First made, last gone: the engine's record writes land in it.
    TempPlayerFolder playerFolder;
    Engine engine;
    GameScene::Objects scene;
};
