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
// own still set one.
struct PlayerFolder {
    PlayerFolder()
    {
        folder = std::filesystem::temp_directory_path() / ("quarrion-tests-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~PlayerFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

const PlayerFolder playerFolder;

// The game's name for its folders, given again before every test: a test of the folders themselves
// takes it away when it ends.
class GameIdentityListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { GameIdentity::Apply(); }
};

const bool identityListened = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new GameIdentityListener);
    return true;
}();
}
