/*
 * Tests what happens when font files are missing, cut short or not files at all, at three levels.
 * The Font constructor must throw and name the file, the game itself must still start and run, and
 * Font::FromFolder must fall back to the next usable face. The tests build temporary folders from
 * the real assets, so the originals are never changed, and remove them at the end.
 */
#include "engine/ui/Font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "tests/support/RunCommand.h"

namespace {
const std::filesystem::path assets(QUARRION_TEST_ASSETS_DIR);

TEST(Font, DamagedFilesAreRefusedNamingTheFile)
{
    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrion-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto good = std::filesystem::file_size(assets / "fonts" / "DejaVuSans.ttf");
    // The sizes stop at different depths: nothing at all, one byte short of the 12-byte header,
    // exactly the header, inside the fourth directory record (12 + 3 * 16 = 60), and further on in
    // the file.
    for (const std::uintmax_t size : {std::uintmax_t{0}, std::uintmax_t{11}, std::uintmax_t{12}, std::uintmax_t{64},
                                      std::uintmax_t{1000}, good / 2}) {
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
    // The game runs, says which file it could not use, and writes with its built-in font.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrion-assets-" + std::to_string(::getpid()));
    std::filesystem::copy(assets, folder, std::filesystem::copy_options::recursive);
    // Both faces are cut, so neither can stand in for the other and only the built-in font is
    // left.
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        std::filesystem::resize_file(folder / "fonts" / name, 1000);
    // Errors are sent to the same stream as normal output, so the log is found in run.output
    // wherever the game writes it.
    const CommandResult run = RunCommand("env QUARRION_ASSETS_DIR=" + folder.string() + " " + QUARRION_BINARY +
                                         " --headless --frames 30 2>&1");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find((folder / "fonts" / "DejaVuSans.ttf").string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("The game's texts use its built-in font"), std::string::npos) << run.output;
}

TEST(Font, AFaceThatCanNotBeUsedGivesWayToTheNextOne)
{
    // Missing has no branch in the set-up below: the file is simply not made. Zero is a link to a
    // device that never stops giving bytes.
    enum class State { Good, Missing, Damaged, Folder, Zero };
    struct Case {
        const char* name;
        State bold, regular;
        bool askBold;
        const char* used;    // the file (or source) the font was made from
        const char* logged;  // a part of the log, nullptr: nothing logged
    };
    // The order is bold, then regular, then the built-in font. A request for the regular face does
    // not turn to the bold one, even when that is good, as the last case shows.
    const Case cases[] = {
        {"bold as asked", State::Good, State::Good, true, "DejaVuSans-Bold.ttf", nullptr},
        {"bold missing", State::Missing, State::Good, true, "DejaVuSans.ttf", "DejaVuSans-Bold.ttf is missing"},
        {"bold damaged", State::Damaged, State::Good, true, "DejaVuSans.ttf", "Not a usable TrueType font"},
        {"bold a folder", State::Folder, State::Good, true, "DejaVuSans.ttf", "DejaVuSans-Bold.ttf is a folder"},
        {"bold a device", State::Zero, State::Good, true, "DejaVuSans.ttf", "is a character device"},
        {"both damaged", State::Damaged, State::Damaged, true, "the built-in font", "built-in font"},
        {"regular missing", State::Good, State::Missing, false, "the built-in font", "DejaVuSans.ttf is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("quarrion-fonts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        for (const auto& [file, state] :
             {std::pair{"DejaVuSans-Bold.ttf", c.bold}, std::pair{"DejaVuSans.ttf", c.regular}}) {
            const std::filesystem::path path = folder / file;
            if (state == State::Good || state == State::Damaged)
                std::filesystem::copy_file(assets / "fonts" / file, path);
            if (state == State::Damaged)
                std::filesystem::resize_file(path, 1000);
            if (state == State::Folder)
                std::filesystem::create_directory(path);
            // Reading this to its end would use up all memory, so it has to be refused by its
            // kind. The search for bad_alloc below checks that it was not found out by running out
            // of memory.
            if (state == State::Zero)
                std::filesystem::create_symlink("/dev/zero", path);
        }
        std::string log;
        // The sink writes into a local string, so the previous one must be put back before that
        // string is gone, and before the ASSERT below, which may leave the test early.
        Log::Sink previous =
            Log::SetSink([&log](Log::Level, std::string_view line) { log += std::string(line) + "\n"; });
        const std::unique_ptr<Font> font = Font::FromFolder(folder, c.askBold);
        Log::SetSink(std::move(previous));
        // The next case uses the same folder name, and copy_file fails if its target already
        // exists.
        std::filesystem::remove_all(folder);
        ASSERT_NE(font, nullptr);
        // Comparing only the end allows for a path in front, and it still tells the faces apart,
        // as the bold file's name does not end with the regular one's.
        EXPECT_TRUE(font->Name().ends_with(c.used)) << font->Name();
        EXPECT_TRUE(font->HasGlyph(U'A'));
        if (c.logged)
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
        EXPECT_EQ(log.find("bad_alloc"), std::string::npos) << log;
    }
}
}
