#include "engine/ui/Font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/RunCommand.h"

namespace {
const std::filesystem::path assets(QUARRION_TEST_ASSETS_DIR);

TEST(Font, DamagedFilesAreRefusedNamingTheFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quarrion-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto good = std::filesystem::file_size(assets / "fonts" / "DejaVuSans.ttf");
    for (const std::uintmax_t size : {std::uintmax_t{0}, std::uintmax_t{11}, std::uintmax_t{12}, std::uintmax_t{64}, std::uintmax_t{1000}, good / 2}) {
        SCOPED_TRACE(size);
        const std::filesystem::path path = folder / ("cut-" + std::to_string(size) + ".ttf");
        std::filesystem::copy_file(assets / "fonts" / "DejaVuSans.ttf", path);
        std::filesystem::resize_file(path, size);
        try {
            Font font(path);
            ADD_FAILURE() << "a damaged font was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(Font, TheGameStartsWithTruncatedFonts)
{
    // Texts go unseen, but the game runs and says which file it could not use.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quarrion-assets-" + std::to_string(::getpid()));
    std::filesystem::copy(assets, folder, std::filesystem::copy_options::recursive);
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        std::filesystem::resize_file(folder / "fonts" / name, 1000);
    const CommandResult run =
        RunCommand("env QUARRION_ASSETS_DIR=" + folder.string() + " " + QUARRION_BINARY + " --headless --frames 30 2>&1");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find((folder / "fonts" / "DejaVuSans.ttf").string()), std::string::npos) << run.output;
}
}
