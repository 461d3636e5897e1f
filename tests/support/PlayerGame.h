#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "scene/GameScene.h"

// The game as a player meets it, in a player's folder of its own that outlives one run, so a second
// run (a restart) reads what the first one recorded.
class PlayerGame : public ::testing::Test {
protected:
    explicit PlayerGame(const std::string& prefix)
    {
        folder =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        Folders::SetPersistentFolder(folder);
        Device::SetDpiQuery([] { return 254.0f; });
    }
    ~PlayerGame() override
    {
        scene = {};
        engine.reset();
        Device::Reset();
        Folders::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Starts the game (again, for a restart) and waits for its start-up to end.
    void Start()
    {
        scene = {};
        engine.reset();
        engine = std::make_unique<Engine>();
        Random::Seed(5);
        engine->Service<UiSystem>();
        scene = GameScene::Build();
        engine->Frame();
        ASSERT_TRUE(engine->RunUntil([this] { return scene.controller->IsStarted(); }, 10.0f));
    }
    // A press as a finger makes it; the named object must be pressable once its screen has settled.
    void Tap(const std::string& name) { ASSERT_EQ(UiDriver::Tap(name, 10.0f), "") << name; }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    GameScene::Objects scene;
};
