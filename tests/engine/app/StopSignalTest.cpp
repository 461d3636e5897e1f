/*
 * Runs the game's own binary as a child process, sends it a stop signal and checks that it exits
 * by itself with the expected code. Each row supplies the arguments, extra environment variables
 * and the code. The signal mask is set as part of the spawn, so it holds from the child's first
 * instruction and the parent can send the signal straight away.
 */
#include "engine/app/StopSignal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace {
TEST(StopSignal, EndsTheGameAtOnceWithTheShellsCodes)
{
    // The signal is sent before the game starts and waits, blocked, until the game listens for it: no
    // timing in the test. A run of a million frames would otherwise take minutes.
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        // 128 plus the signal's number: SIGINT is 2, giving 130, and SIGTERM is 15, giving 143.
        int code;
    };
    const Case cases[] = {
        {"SIGINT headless", SIGINT, {"--headless", "--frames", "100000000"}, {}, 130},
        {"SIGTERM headless", SIGTERM, {"--headless", "--autoplay", "--games", "100000"}, {}, 143},
        {"SIGTERM with a window",
         SIGTERM,
         {"--frames", "100000000"},
         {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
         143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words{QUARRION_BINARY};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        // Holds pointers into the strings of `words`, which must therefore be complete by now and
        // stay unchanged until the spawn.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // The row's variables go before the inherited ones, so a lookup that takes the first match
        // finds the row's value when a name occurs twice.
        std::vector<std::string> variables(c.environment);
        for (char** variable = environ; *variable; ++variable)
            variables.emplace_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setsigmask(&attributes, &stops);
        // Without this flag the mask set above is ignored and the child starts with the parent's.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, argv[0], &files, &attributes, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        ASSERT_EQ(::kill(child, c.signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by the signal has no exit code to read, so that outcome is ruled out
        // first.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), c.code);
    }
}
}
