/*
 * Points the engine's persistent folder at a path of the running test's own, then resets it and
 * deletes that path. The path joins the process id and the test's name, so an object must be
 * created while a test runs, when current_test_info() is not null.
 */
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Folders.h"

// A new, empty player's folder for one test (the record, the analytics file), gone afterwards.
class TempPlayerFolder {
public:
    TempPlayerFolder()
        : _folder(std::filesystem::temp_directory_path() /
                  ("quarrion-player-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::error_code ignored;
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(_folder, ignored);
        Folders::SetPersistentFolder(_folder);
    }
    ~TempPlayerFolder()
    {
        Folders::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    TempPlayerFolder(const TempPlayerFolder&) = delete;
    TempPlayerFolder& operator=(const TempPlayerFolder&) = delete;

    const std::filesystem::path& Path() const { return _folder; }

private:
    std::filesystem::path _folder;
};
