/*
 * Reads one folder's worth of entries of different kinds through the bounded reader and compares
 * the three parts of its answer: the bytes, whether the entry is missing, and the problem. A
 * missing entry is not a problem, and an empty file gives an empty string instead of nullopt.
 */
#include "engine/platform/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

TEST(BoundedFile, OnlyRegularFilesBelowTheLimitAreRead)
{
    TempFolder folder("bounded");
    std::ofstream(folder / "small") << "0123456789";
    std::ofstream(folder / "empty");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    std::filesystem::create_symlink(folder / "small", folder / "link");
    std::filesystem::create_directory(folder / "folder");
    struct Case {
        const char* name;
        std::size_t limit;
        std::optional<std::string> bytes;
        bool missing;
        const char* problem;  // "": none
    };
    // The limit is inclusive: the ten bytes of "small" pass at 10 and are refused at 9. A device
    // such as /dev/zero reports a size of 0, so a look at the size alone would let it through.
    const Case cases[] = {
        {"small", 10, "0123456789", false, ""},
        {"small", 9, std::nullopt, false, "small is larger than 9 bytes"},
        {"empty", 10, "", false, ""},
        {"link", 10, "0123456789", false, ""},  // a link to a regular file is that file
        {"none", 10, std::nullopt, true, ""},
        {"fifo", 10, std::nullopt, false, "fifo is a pipe (FIFO), not a file that can be read"},
        {"zero", BoundedFile::ContentLimit, std::nullopt, false, "zero is a character device"},
        {"folder", 10, std::nullopt, false, "folder is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundedFile::Result read = BoundedFile::Read(folder / c.name, c.limit);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.missing, c.missing);
        if (*c.problem == '\0')
            EXPECT_EQ(read.problem, "");
        else
            EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
    }
}
