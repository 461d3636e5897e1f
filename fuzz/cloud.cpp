/*
 * Fuzz target that fills a scratch folder from the input, then drives LocalGameServices over it
 * from sign-in through scores to a saved game. Requests hand their results to callbacks that write
 * local variables, and these are checked only after a call to Update(). A broken expectation ends
 * in a trap, which the fuzzer records as a crash. The order in which the input is consumed decides
 * what a stored input means, so moving a Consume call changes it.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalGameServices.h"

// The folder game services over whatever another device (or a person) left in the shared folder: the
// account, the profiles, the leaderboard, the saved game and its conflicting version. Whatever they hold,
// sign-in, a score report, the board's answers, the saved game's open, read and write all succeed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The process id keeps fuzzers running in parallel out of each other's files.
    static const std::filesystem::path folder =
        std::filesystem::path("/dev/shm") / ("quarrion-fuzz-cloud-" + std::to_string(::getpid()));
    // A static initialiser runs once per process, so the silent log sink is installed on the first
    // input only.
    static const bool quiet = (Log::SetSink([](Log::Level, std::string_view) {}), true);
    (void)quiet;
    // Emptied on each run, so that a result depends on this input alone and not on files written
    // for an earlier one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "saves");
    std::filesystem::create_directories(folder / "leaderboards");

    FuzzedDataProvider input(data, size);
    // One bool per file tells a missing file from an empty one. Exhausted input gives false, so an
    // empty input leaves all five missing.
    for (const char* file :
         {"account.json", "users.json", "leaderboards/Scores.json", "saves/game.save", "saves/game.conflict"})
        if (input.ConsumeBool())
            std::ofstream(folder / file, std::ios::binary) << input.ConsumeRandomLengthString(size);

    LocalGameServices services(folder, GameIdentity::SavedGameMagic);
    bool signedIn = false;
    // Subscribed before Initialize(), so a login announced during that call is seen too.
    services.LoginSucceeded.Add([&] { signedIn = true; });
    services.Initialize();
    services.Update();
    if (!signedIn || services.UserId().empty())
        __builtin_trap();

    // Drawn as 32 bits and widened, so negative scores occur; with no input left it is the
    // minimum, -2147483648.
    const std::int64_t score = input.ConsumeIntegral<std::int32_t>();
    std::optional<bool> reported;
    services.ReportScore("Scores", score, [&](bool ok) { reported = ok; });
    std::optional<GameServices::Score> mine;
    services.LoadPlayerScore("Scores",
                             [&](const std::string&, const std::optional<GameServices::Score>& s) { mine = s; });
    std::vector<GameServices::Score> scores;
    services.LoadScores("Scores", [&](const std::vector<GameServices::Score>& all) { scores = all; });
    std::vector<GameServices::UserProfile> profiles;
    services.LoadUsers({services.UserId()},
                       [&](const std::vector<GameServices::UserProfile>& found) { profiles = found; });
    services.Update();
    // An unanswered report leaves the optional empty, which also differs from true. The player's
    // score may exceed the reported one, since the files can already hold a better score.
    if (reported != true || !mine || mine->value < score || profiles.size() != 1)
        __builtin_trap();
    if (std::none_of(scores.begin(), scores.end(),
                     [&](const GameServices::Score& s) { return s.userId == services.UserId(); }))
        __builtin_trap();

    const bool keepRemote = input.ConsumeBool();
    GameServices::SavedGame game;
    // Starts non-empty, so an open that never calls back fails the check below.
    std::string error = "no answer";
    services.OpenWithManualConflictResolution(
        "game", true,
        [keepRemote](const GameServices::SavedGame&, const std::string&, const GameServices::SavedGame&,
                     const std::string&) {
            return keepRemote ? GameServices::ConflictChoice::Remote : GameServices::ConflictChoice::Base;
        },
        [&](const GameServices::SavedGame& opened, const std::string& problem) {
            game = opened;
            error = problem;
        });
    services.Update();
    if (!error.empty())
        __builtin_trap();
    // Only the problem is checked: the content may be whatever the folder held.
    services.ReadBinaryData(
        game, [&](const GameServices::SavedGame&, const std::string&, const std::string& problem) { error = problem; });
    services.Update();
    if (!error.empty())
        __builtin_trap();
    // Takes all that is left, so it has to stay the last draw from the input.
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    services.CommitUpdate(game, bytes, [&](const GameServices::SavedGame& written, const std::string& problem) {
        game = written;
        error = problem;
    });
    services.Update();
    std::string read;
    services.ReadBinaryData(game,
                            [&](const GameServices::SavedGame&, const std::string& stored, const std::string& problem) {
                                read = stored;
                                // Appended, not assigned, so a successful read can't hide a failed
                                // commit.
                                error += problem;
                            });
    services.Update();
    if (!error.empty() || read != bytes)
        __builtin_trap();
    return 0;
}
