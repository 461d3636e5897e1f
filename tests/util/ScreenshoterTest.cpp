/*
 * Drives the screenshot component through injected key presses and checks the files, the events
 * and the log. One test opens a real window and reads a saved picture back; the other runs a bare
 * Engine, where a press may only log an error. Both write to a fresh temporary folder and remove
 * it at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "util/Screenshoter.h"

namespace {
std::filesystem::path TempFolder(const char* name)
{
    // The process id keeps two test runs at the same time out of each other's folder; clearing it
    // first drops files left by an earlier run with the same id.
    auto folder = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void PressP(Engine& engine)
{
    // The key is down for one frame and up for the next, so a second call is a new press and not a
    // held key.
    Input::InjectKey(Input::Key::P, true);
    engine.Frame(1.0f / 60.0f);
    Input::InjectKey(Input::Key::P, false);
    engine.Frame(1.0f / 60.0f);
}
}

// A real GL context with the offscreen driver (no display needed); without GL this fails, not skips.
TEST(Screenshoter, SavesNumberedPicturesAtItsSizeFactor)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL picks its video driver when video starts, so the environment is changed before the
    // application opens.
    Application::Options options;
    options.size = {200, 300};
    Application application(options);
    ASSERT_TRUE(application.Open()) << "no GL context with SDL_VIDEODRIVER=offscreen";
    Engine& engine = application.GetEngine();

    const auto folder = TempFolder("quarrion-shots-");
    GameObject::Create("Camera").AddComponent<Camera>().SetClearColor({1, 0, 0, 1});
    auto& screenshoter = GameObject::Create("Screenshoter").AddComponent<Screenshoter>(folder.string(), 2);
    std::vector<std::string> taken;
    screenshoter.Taken.Add([&](const std::string& path) { taken.push_back(path); });

    PressP(engine);
    PressP(engine);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(std::filesystem::path(taken[0]).filename(), "1.png");
    EXPECT_EQ(std::filesystem::path(taken[1]).filename(), "2.png");
    const auto picture = Png::Load((folder / "2.png").string());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 400);
    // The 200 x 300 window times the factor 2 gives 400 x 600.
    EXPECT_EQ(picture->Height(), 600);
    // The clear colour fills it.
    EXPECT_EQ(picture->Pixels()[0], 255);
    EXPECT_EQ(picture->Pixels()[1], 0);
    std::filesystem::remove_all(folder);
}

TEST(Screenshoter, WithoutAWindowNothingIsSaved)
{
    Engine engine;
    const auto folder = TempFolder("quarrion-noshots-");
    auto& screenshoter = GameObject::Create("Screenshoter").AddComponent<Screenshoter>(folder.string(), 1);
    int taken = 0;
    screenshoter.Taken.Add([&](const std::string&) { ++taken; });
    std::vector<std::string> errors;
    auto previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error)
            errors.emplace_back(line);
    });
    PressP(engine);
    // The sink writes into a local vector by reference, so the previous one goes back before the
    // test can end.
    Log::SetSink(previous);
    EXPECT_EQ(taken, 0);
    // The failed picture still uses up its number: one press leaves the counter at 2 with no file
    // written.
    EXPECT_EQ(screenshoter.Counter(), 2);
    EXPECT_EQ(errors, std::vector<std::string>{"A screenshot needs a window: nothing was saved"});
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}
