#include "engine/app/LimitSignals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SaveData.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {
// Runs `write` in a forked child with the signals ignored and returns its exit status: 0 when the write
// failed as a write (false), 1 when it went through, or the signal that ended the child (as 128 + it).
int InChild(const std::function<bool()>& write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        LimitSignals::Ignore();
        Log::SetSink([](Log::Level, std::string_view) {});
        ::_exit(write() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
}

TEST(LimitSignals, WritesPastTheLimitsFailAsWrites)
{
    TempFolder folder("limits");
    struct Case {
        const char* name;
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"past the file-size limit",
         [&] {
             const rlimit limit{4096, 4096};
             ::setrlimit(RLIMIT_FSIZE, &limit);
             return SaveData(folder.Path()).StoreBytes("big.json", std::string(8192, 'x'));
         }},
        {"into a closed pipe",
         [] {
             int ends[2];
             if (::pipe(ends) != 0)
                 return true;
             ::close(ends[0]);
             const bool written = ::write(ends[1], "x", 1) == 1;
             return written || errno != EPIPE;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InChild(c.write), 0);
    }
}

// The game itself under the limits a shell can set: it plays on, and says what failed once.
TEST(LimitSignals, TheGamePlaysOnUnderASmallFileSizeLimitAndIntoClosedPipes)
{
    TempFolder data("limits-game");
    const std::string game =
        std::string(QUARRION_BINARY) + " --headless --autoplay --games 2 --seed 3 --data-dir " + data.Path().string();
    const CommandResult limited = RunCommand("bash -c 'ulimit -f 2; " + game + " --report /dev/null' 2>&1");
    EXPECT_EQ(limited.exitCode, 0) << limited.output;
    EXPECT_EQ(Count(limited.output, "File too large"), 1) << limited.output;

    const CommandResult report =
        RunCommand("bash -c '" + game + " --report - | true; echo \"exit ${PIPESTATUS[0]}\"' 2>&1");
    EXPECT_NE(report.output.find("can not write the report to standard output: Broken pipe"), std::string::npos)
        << report.output;
    EXPECT_NE(report.output.find("exit 1"), std::string::npos) << report.output;

    // The log's lines go into a pipe whose reader is gone.
    const CommandResult log =
        RunCommand("bash -c '" + game + " --report /dev/null 2>&1 >/dev/null | true; echo \"exit ${PIPESTATUS[0]}\"'");
    EXPECT_EQ(log.output, "exit 0\n");
}
