#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/GameIdentity.h"

namespace {
// Every test process keeps the player's files (record, analytics, screenshots) in a folder of its own that
// goes with it: the per-user folder SDL finds under XDG_DATA_HOME. Tests that want a folder of their
// own still set one. Each test starts as the game does, with the game's name for its folders.
class GameIdentityForEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { GameIdentity::Apply(); }
};

struct PlayerFolder {
    PlayerFolder()
    {
        folder = std::filesystem::temp_directory_path() / ("quarrion-tests-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        ::testing::UnitTest::GetInstance()->listeners().Append(new GameIdentityForEachTest);
    }
    ~PlayerFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

const PlayerFolder playerFolder;
}
