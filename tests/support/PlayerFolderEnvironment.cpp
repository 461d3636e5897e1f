#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/GameIdentity.h"

namespace {
// Every test runs as the game names itself, with the per-user folder under a fresh temporary folder:
// a scene that reads or writes the player's files never touches a real player's.
class PlayerFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarrion-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            _home = pattern;
        ::setenv("XDG_DATA_HOME", _home.c_str(), 1);
        GameIdentity::Apply();
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!_home.empty())
            std::filesystem::remove_all(_home, ignored);
    }

private:
    std::filesystem::path _home;
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new PlayerFolderEnvironment);
}
