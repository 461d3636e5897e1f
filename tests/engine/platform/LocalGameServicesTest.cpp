/*
 * Plays one or two installs against a temporary folder that stands for the cloud, and checks
 * sign-in, leaderboards, profiles and saved games, including damaged files and a folder that
 * disappears. Requests are answered through callbacks during Update(), so the helpers below make a
 * call, run one update and return what the callback left. Saved games carry a version: a handle
 * comes from an open, a commit returns a newer one, and a commit through an outdated handle is a
 * conflict that a later open with a resolver settles.
 */
#include "engine/platform/LocalGameServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {
using SavedGame = GameServices::SavedGame;
using Choice = GameServices::ConflictChoice;

// Collects log lines for as long as it lives. The lines are declared before the sink, so they
// exist when the sink goes in and outlast its removal. The sink holds a pointer to this object,
// which therefore has to stay where it is.
class CapturedLog {
public:
    CapturedLog() : _previous(Log::SetSink([this](Log::Level, std::string_view line) { lines.emplace_back(line); })) {}
    ~CapturedLog() { Log::SetSink(std::move(_previous)); }
    std::vector<std::string> lines;

private:
    Log::Sink _previous;
};

// One install's services over a shared cloud folder, with helpers that wait for the answers.
struct Device {
    explicit Device(const std::filesystem::path& cloud, const std::string& magic = "test-saved-game")
        : services(cloud, magic)
    {
    }

    bool SignIn()
    {
        // The event and the state have to agree: a sign-in counts when the handler ran and the
        // services call themselves initialized.
        bool succeeded = false;
        services.LoginSucceeded.Add([&] { succeeded = true; });
        services.Initialize();
        services.Update();
        return succeeded && services.IsInitialized();
    }
    // Without a resolver this is the automatic open, which leaves a conflict where it is. The
    // callback refers to locals, so the update has to deliver the answer before the return.
    std::pair<SavedGame, std::string> Open(const std::string& name, GameServices::ConflictResolver* resolver = nullptr)
    {
        std::pair<SavedGame, std::string> result;
        auto done = [&](const SavedGame& game, const std::string& error) { result = {game, error}; };
        if (resolver)
            services.OpenWithManualConflictResolution(name, true, *resolver, done);
        else
            services.OpenWithAutomaticConflictResolution(name, done);
        services.Update();
        return result;
    }
    // The handle returned carries the new version. Later commits need that one, since the handle
    // passed in is outdated after a success.
    std::pair<SavedGame, std::string> Commit(const SavedGame& game, const std::string& data)
    {
        std::pair<SavedGame, std::string> result;
        services.CommitUpdate(game, data, [&](const SavedGame& updated, const std::string& error) {
            result = {updated, error};
        });
        services.Update();
        return result;
    }
    // An error comes back as text with a prefix, so a failed read can be told from a saved game
    // that is empty.
    std::string Read(const SavedGame& game)
    {
        std::string result;
        services.ReadBinaryData(game, [&](const SavedGame&, const std::string& data, const std::string& error) {
            result = error.empty() ? data : "error: " + error;
        });
        services.Update();
        return result;
    }

    LocalGameServices services;
};
}

TEST(LocalGameServicesTest, SignInNeedsACloudFolderAndAnswersInALaterFrame)
{
    CapturedLog log;
    TempFolder cloud("services-cloud");
    // An empty path means there is no cloud folder, which makes the sign-in fail.
    Device offline("");
    bool failed = false;
    offline.services.LoginFailed.Add([&] { failed = true; });
    offline.services.Initialize();
    EXPECT_FALSE(failed);  // never inside the call
    offline.services.Update();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(offline.services.IsInitialized());

    Device online(cloud.Path());
    EXPECT_TRUE(online.SignIn());
    EXPECT_EQ(online.services.UserId().size(), 16u);
    // The folder is the account: a second install signed in to it is the same player.
    Device again(cloud.Path());
    ASSERT_TRUE(again.SignIn());
    EXPECT_EQ(again.services.UserId(), online.services.UserId());
    EXPECT_EQ(again.services.UserName(), online.services.UserName());
}

TEST(LocalGameServicesTest, LeaderboardKeepsEachPlayersBestWithProfiles)
{
    TempFolder cloud("board-cloud");
    Device a(cloud.Path());
    ASSERT_TRUE(a.SignIn());
    // Another player on the same board.
    std::ofstream(cloud / "leaderboards/Scores.json") << R"({"rival": 90})";
    // Both files are written after the sign-in: an ofstream makes no folders, so the leaderboards
    // folder has to be there already, and the profile needs the id that the sign-in gave.
    std::ofstream(cloud / "users.json") << R"({"rival": {"name": "Rival"}, ")" + a.services.UserId() +
                                               R"(": {"name": "Me"}})";
    std::vector<bool> reports;
    a.services.ReportScore("Scores", 40, [&](bool ok) { reports.push_back(ok); });
    // A lower score is a successful report that changes nothing: after 40 and 30 the board still
    // holds 40, which is second behind the rival's 90.
    a.services.ReportScore("Scores", 30, [&](bool ok) { reports.push_back(ok); });
    a.services.Update();
    EXPECT_EQ(reports, (std::vector<bool>{true, true}));

    std::optional<GameServices::Score> mine;
    a.services.LoadPlayerScore("Scores",
                               [&](const std::string&, const std::optional<GameServices::Score>& s) { mine = s; });
    std::vector<GameServices::Score> all;
    a.services.LoadScores("Scores", [&](const std::vector<GameServices::Score>& scores) { all = scores; });
    a.services.Update();
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->value, 40);
    EXPECT_EQ(mine->rank, 2);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].userId, "rival");
    EXPECT_EQ(all[0].value, 90);

    std::vector<GameServices::UserProfile> users;
    // An id without a profile is left out, so three ids give two profiles, in the order they were
    // asked for.
    a.services.LoadUsers({all[0].userId, all[1].userId, "nobody"}, [&](const auto& u) { users = u; });
    a.services.Update();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].userName, "Rival");
    EXPECT_EQ(users[1].userName, "Me");

    // Starts with a score in it, so that a callback that never ran would not pass for the answer
    // that there is none.
    std::optional<GameServices::Score> none = GameServices::Score{};
    a.services.LoadPlayerScore("Empty",
                               [&](const std::string&, const std::optional<GameServices::Score>& s) { none = s; });
    a.services.Update();
    EXPECT_EQ(none, std::nullopt);
}

TEST(LocalGameServicesTest, SavedGameVersionsAndConflicts)
{
    TempFolder cloud("saves-cloud");
    Device a(cloud.Path());
    Device b(cloud.Path());
    ASSERT_TRUE(a.SignIn() && b.SignIn());
    const auto [opened, openError] = a.Open("game");
    ASSERT_EQ(openError, "");
    EXPECT_EQ(opened.version, 0u);
    EXPECT_EQ(a.Read(opened), "");  // nothing stored yet

    // Opened before the first commit, so this handle stays at version 0 while the saved game moves
    // on to 1.
    const SavedGame stale = b.Open("game").first;
    const auto [written, writeError] = a.Commit(opened, "from a");
    ASSERT_EQ(writeError, "");
    EXPECT_EQ(written.version, 1u);
    EXPECT_EQ(b.Read(b.Open("game").first), "from a");

    // b writes through the handle it had before a wrote.
    EXPECT_EQ(b.Commit(stale, "from b").second, LocalGameServices::ConflictError);
    EXPECT_EQ(a.Read(a.Open("game").first), "from a");  // an automatic open leaves the conflict

    std::vector<std::string> seen;
    // The refused write is not lost: the resolver gets it as the remote side with version 2, next
    // to the base with version 1. Choosing the remote makes "from b" the saved game at version 2.
    GameServices::ConflictResolver resolver = [&](const SavedGame& base, const std::string& baseData,
                                                  const SavedGame& remote, const std::string& remoteData) {
        seen = {baseData, remoteData, std::to_string(base.version), std::to_string(remote.version)};
        return Choice::Remote;
    };
    const auto [settled, settleError] = a.Open("game", &resolver);
    ASSERT_EQ(settleError, "");
    EXPECT_EQ(seen, (std::vector<std::string>{"from a", "from b", "1", "2"}));
    EXPECT_EQ(settled.version, 2u);
    EXPECT_EQ(a.Read(settled), "from b");
    // Cleared so that a second call of the resolver would show.
    seen.clear();
    a.Open("game", &resolver);
    EXPECT_TRUE(seen.empty());  // settled once
}

TEST(LocalGameServicesTest, ASavedGameIsReadUnderItsGamesMagicOnly)
{
    struct Case {
        const char* name;
        const char* file;
        std::uint64_t version;  // of the open
        const char* data;       // what a read gives
        bool setAside;          // read as damaged: kept aside, and the saved game made again
    };
    // A file starts with the magic, a space, the version and a line break, and the data follows.
    // The third case differs from the right magic by one letter at its end, so comparing only the
    // beginning would accept it. A file that does not fit still opens without an error, as version
    // 0 with no data.
    const Case cases[] = {
        {"this game's", "test-saved-game 4\nbytes", 4, "bytes", false},
        {"another game's", "other-saved-game 4\nbytes", 0, "", true},
        {"a magic that only begins the same", "test-saved-games 4\nbytes", 0, "", true},
        {"no header line", "test-saved-game 4", 0, "", true},
    };
    CapturedLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder cloud("magic-cloud");
        const std::filesystem::path saves = cloud.Path() / "saves";
        std::filesystem::create_directories(saves);
        std::ofstream(saves / "game.save", std::ios::binary) << c.file;
        Device device(cloud.Path(), "test-saved-game");
        ASSERT_TRUE(device.SignIn());
        const auto [opened, error] = device.Open("game");
        EXPECT_EQ(error, "");
        EXPECT_EQ(opened.version, c.version);
        EXPECT_EQ(device.Read(opened), c.data);
        EXPECT_EQ(std::filesystem::exists(saves / "game.save.bad-1"), c.setAside);
    }
}

TEST(LocalGameServicesTest, ASavedGameNeedsAOneWordMagic)
{
    // The header separates the magic from the version with a space and ends with a line break, so
    // a magic that contains either could not be told apart from the rest. The constructor refuses
    // it even when there is no cloud folder.
    for (const char* magic : {"", "two words", "a\nline"}) {
        SCOPED_TRACE(magic);
        EXPECT_THROW(LocalGameServices("", magic), std::invalid_argument);
    }
}

TEST(LocalGameServicesTest, EveryCallFailsCleanlyWhenTheFolderIsGone)
{
    CapturedLog log;
    TempFolder cloud("gone-cloud");
    Device a(cloud.Path());
    ASSERT_TRUE(a.SignIn());
    const SavedGame game = a.Open("game").first;
    std::filesystem::remove_all(cloud.Path());
    // A file where the folder was, so nothing can be made there again.
    std::ofstream(cloud.Path()) << "in the way";
    EXPECT_NE(a.Open("game").second, "");
    EXPECT_NE(a.Commit(game, "bytes").second, "");
    // A search that may match only at position 0 asks whether the text starts with the prefix.
    EXPECT_EQ(a.Read(game).rfind("error: ", 0), 0u);
    // The optional tells an answer of false from no answer at all.
    std::optional<bool> reported;
    a.services.ReportScore("Scores", 5, [&](bool ok) { reported = ok; });
    a.services.Update();
    EXPECT_EQ(reported, false);
    std::filesystem::remove(cloud.Path());
}

TEST(LocalGameServicesTest, NamesNeverLeadOutsideTheFolder)
{
    TempFolder cloud("names-cloud");
    Device a(cloud.Path());
    ASSERT_TRUE(a.SignIn());
    // The names become file names, so a separator, a parent folder or an empty name has to be
    // refused. The refusal arrives as an error through the callback and not as an exception.
    for (const char* name : {"../escape", "a/b", "", ".."})
        EXPECT_NE(a.Open(name).second, "") << name;
    std::optional<bool> reported;
    a.services.ReportScore("../../x", 1, [&](bool ok) { reported = ok; });
    a.services.Update();
    EXPECT_EQ(reported, false);
}

namespace {
// A board of `values` (best first as listed or not) for players "p0", "p1", …, the signed-in player's
// score set apart (none: the player has no score).
struct PageCase {
    const char* name;
    std::vector<int> values;
    std::optional<int> mine;
    int top;
    // Counts the neighbours on each side of the player, so 2 asks for up to five rows with the
    // player's own.
    int around;
    std::vector<int> topRanks;
    std::vector<int> aroundRanks;
};

// Order counts too: two lists with the same scores in different places are not the same.
bool SameScores(const std::vector<GameServices::Score>& a, const std::vector<GameServices::Score>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].userId != b[i].userId || a[i].value != b[i].value || a[i].rank != b[i].rank)
            return false;
    return true;
}

std::vector<int> Ranks(const std::vector<GameServices::Score>& scores)
{
    std::vector<int> ranks;
    for (const GameServices::Score& score : scores)
        ranks.push_back(score.rank);
    return ranks;
}
}

TEST(LocalGameServicesTest, AScorePageIsTheTopAndThePlayersNeighboursAsTheWholeBoardRanksThem)
{
    // In the first case five scores beat 55, so the player has rank 6 and two neighbours on each
    // side give 4 to 8. Rows already in the top are not repeated: 75 has rank 4 in the last case,
    // and of the ranks 2 to 6 the first two fall away. With ties the player stands first of the
    // five at 50; the row above belongs to the top, which leaves the player and one neighbour,
    // both of rank 2.
    const PageCase cases[] = {
        {"the player in the middle", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 55, 3, 2, {1, 2, 3}, {4, 5, 6, 7, 8}},
        {"the player in the top", {100, 90, 80, 70}, 95, 3, 2, {1, 2, 3}, {}},
        {"the player last", {100, 90, 80, 70, 60}, 5, 2, 2, {1, 2}, {4, 5, 6}},
        {"the player with no score", {100, 90, 80}, std::nullopt, 2, 2, {1, 2}, {}},
        {"ties share a rank", {100, 50, 50, 50, 50, 10}, 50, 1, 1, {1}, {2, 2}},
        {"a top larger than the board", {30, 20}, 10, 10, 3, {1, 2, 3}, {}},
        {"just below the top", {100, 90, 80, 70, 60}, 75, 3, 2, {1, 2, 3}, {4, 5, 6}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder cloud("page-cloud");
        Device me(cloud.Path());
        ASSERT_TRUE(me.SignIn());
        nlohmann::json board = nlohmann::json::object();
        for (std::size_t i = 0; i < c.values.size(); ++i)
            board["p" + std::to_string(i)] = c.values[i];
        // The id is known only after the sign-in, so the board is written here and not before the
        // device is made.
        if (c.mine)
            board[me.services.UserId()] = *c.mine;
        std::ofstream(cloud.Path() / "leaderboards/Scores.json") << board.dump();

        std::optional<GameServices::ScorePage> page;
        std::vector<GameServices::Score> all;
        me.services.LoadScorePage("Scores", c.top, c.around, [&](const GameServices::ScorePage& p) { page = p; });
        me.services.LoadScores("Scores", [&](const std::vector<GameServices::Score>& scores) { all = scores; });
        me.services.Update();
        ASSERT_TRUE(page);
        EXPECT_EQ(Ranks(page->top), c.topRanks);
        EXPECT_EQ(Ranks(page->around), c.aroundRanks);
        // The total counts the whole board with the player on it, not the rows of the page.
        EXPECT_EQ(page->total, static_cast<std::int64_t>(all.size()));
        // The same page a provider that can only load the whole board cuts from it.
        const GameServices::ScorePage cut = GameServices::CutPage(all, me.services.UserId(), c.top, c.around);
        EXPECT_TRUE(SameScores(page->top, cut.top));
        EXPECT_TRUE(SameScores(page->around, cut.around));
        // The neighbours are empty when the player has no score or is already in the top.
        // Otherwise the player has to be among them.
        if (c.mine && !page->around.empty()) {
            EXPECT_TRUE(std::any_of(page->around.begin(), page->around.end(),
                                    [&](const GameServices::Score& s) { return s.userId == me.services.UserId(); }));
        }
    }
}

TEST(LocalGameServicesTest, AScorePageOfAMissingBoardOrSignedOutIsEmpty)
{
    CapturedLog log;
    TempFolder cloud("page-empty-cloud");
    Device me(cloud.Path());
    ASSERT_TRUE(me.SignIn());
    Device offline("");
    // One device is signed in but has no such board, the other never signed in. Both still get
    // their callback, with an empty page.
    for (Device* device : {&me, &offline}) {
        std::optional<GameServices::ScorePage> page;
        device->services.LoadScorePage("Nothing", 10, 2, [&](const GameServices::ScorePage& p) { page = p; });
        device->services.Update();
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->top.empty());
        EXPECT_TRUE(page->around.empty());
    }
}

namespace {
// Reads the bytes as they are, so that a file kept aside can be compared whole. A file that can
// not be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Both texts have to be in the same line, in either order, so two unrelated messages do not count
// as one.
bool Says(const CapturedLog& log, const std::string& first, const std::string& second)
{
    return std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
        return line.find(first) != std::string::npos && line.find(second) != std::string::npos;
    });
}
}

// Files another device (or a person) left in the shared folder: the bounded reader refuses them, they
// are kept aside whole and the file is made again, small, by the next write.
TEST(LocalGameServicesTest, HostileFilesAreKeptAsideAndMadeAgain)
{
    // Gives well-formed JSON in which a list takes the place of the rival's score, as deep as
    // asked: 10000 levels make 20011 bytes.
    const auto nested = [](int levels) {
        return "{\"rival\": " + std::string(static_cast<std::size_t>(levels), '[') +
               std::string(static_cast<std::size_t>(levels), ']') + "}";
    };
    struct Case {
        const char* file;
        std::string contents;
    };
    // The short case is valid JSON of the wrong shape, a list where the board has to be an object.
    // It is treated like the deep ones.
    const Case cases[] = {
        {"leaderboards/Scores.json", nested(10000)},
        {"leaderboards/Scores.json", nested(100000)},
        {"leaderboards/Scores.json", "[1, 2]"},
        {"users.json", nested(100000)},
        {"account.json", nested(10000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.contents.size()) + " bytes");
        CapturedLog log;
        TempFolder cloud("hostile-cloud");
        // The file has to be there before the device is made, so that the sign-in already meets
        // it. Nothing has created the leaderboards folder at that point.
        std::filesystem::create_directories(cloud / "leaderboards");
        std::ofstream(cloud / c.file) << c.contents;
        Device a(cloud.Path());
        ASSERT_TRUE(a.SignIn());
        std::optional<bool> reported;
        a.services.ReportScore("Scores", 40, [&](bool ok) { reported = ok; });
        a.services.Update();
        EXPECT_EQ(reported, true);
        EXPECT_EQ(ReadAll(cloud / (std::string(c.file) + ".bad-1")), c.contents);
        // The bound shows that the file was made anew: the two long contents have at least 20011
        // bytes, and a new file with a single player stays far below 200.
        EXPECT_LT(std::filesystem::file_size(cloud / c.file), 200u);
        EXPECT_TRUE(Says(log, (cloud / c.file).string(), "kept as"));
        std::optional<GameServices::Score> mine;
        a.services.LoadPlayerScore("Scores",
                                   [&](const std::string&, const std::optional<GameServices::Score>& s) { mine = s; });
        a.services.Update();
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine->value, 40);
    }
}

TEST(LocalGameServicesTest, AnAccountOrProfileThatCanNotBeUsedIsMadeAgain)
{
    struct Case {
        const char* account;
        const char* users;  // "{ID}" stands for the account's id
    };
    // Each case is valid JSON with a value that can not serve: an empty id, a number for an id or
    // a name, a profile that is no object, or a name that is a list.
    const Case cases[] = {
        {R"({"id": ""})", "{}"},
        {R"({"id": 7, "name": "Seven"})", "{}"},
        {R"({"id": "abc", "name": 3})", R"({"abc": 5})"},
        {R"({"id": "abc", "name": "Ann"})", R"({"abc": {"name": ["Ann"]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        CapturedLog log;
        TempFolder cloud("account-cloud");
        std::ofstream(cloud / "account.json") << c.account;
        std::ofstream(cloud / "users.json") << c.users;
        Device a(cloud.Path());
        ASSERT_TRUE(a.SignIn());
        EXPECT_FALSE(a.services.UserId().empty());
        std::vector<GameServices::UserProfile> users;
        a.services.LoadUsers({a.services.UserId()}, [&](const auto& u) { users = u; });
        a.services.Update();
        ASSERT_EQ(users.size(), 1u);
        // The names are compared with each other and not with a fixed text, because the account
        // may have been given a new one. What counts is that the profile and the account agree
        // after the sign-in.
        EXPECT_EQ(users[0].userName, a.services.UserName());
    }
}

TEST(LocalGameServicesTest, ADamagedSavedGameHeaderIsRepairedOnOpen)
{
    const std::string cases[] = {
        "garbage",
        "quarrion-saved-game x\n{}",
        "quarrion-saved-game 3",
        "quarrion-saved-game 99999999999999999999999\n{}",
        "quarrion-saved-game -1\n{}",
    };
    for (const std::string& contents : cases) {
        SCOPED_TRACE(contents);
        CapturedLog log;
        TempFolder cloud("header-cloud");
        Device a(cloud.Path());
        ASSERT_TRUE(a.SignIn());
        // Written after the sign-in, so it is the open that meets the file and not the start of
        // the services.
        std::ofstream(cloud / "saves/game.save") << contents;
        const auto [opened, openError] = a.Open("game");
        ASSERT_EQ(openError, "");
        EXPECT_EQ(a.Read(opened), "");
        EXPECT_EQ(ReadAll(cloud / "saves/game.save.bad-1"), contents);
        EXPECT_TRUE(Says(log, (cloud / "saves/game.save").string(), "is damaged"));
        // The handle from that open has to accept a commit, which shows that the saved game can be
        // used again and not merely opened.
        const auto [written, writeError] = a.Commit(opened, "record");
        EXPECT_EQ(writeError, "");
        EXPECT_EQ(a.Read(written), "record");
    }
}

TEST(LocalGameServicesTest, AGoneFolderOrSavedGameIsSaidAsSuch)
{
    CapturedLog log;
    TempFolder cloud("deleted-cloud");
    Device a(cloud.Path());
    ASSERT_TRUE(a.SignIn());
    // The commit leaves a handle of version 1, which is then used after its file has been deleted.
    SavedGame game = a.Commit(a.Open("game").first, "one").first;
    ASSERT_EQ(game.version, 1u);

    // The saved game alone deleted: there is nothing to conflict with, so the write makes it again.
    std::filesystem::remove(cloud / "saves/game.save");
    const auto [again, againError] = a.Commit(game, "two");
    EXPECT_EQ(againError, "");
    EXPECT_EQ(a.Read(again), "two");

    // The whole folder deleted: every call says so, and nothing is made where it was.
    std::filesystem::remove_all(cloud.Path());
    // The three saved game calls have to give exactly this text, the read with its prefix in
    // front.
    const std::string gone = "the cloud folder " + cloud.Path().string() + " is gone";
    EXPECT_EQ(a.Commit(again, "three").second, gone);
    EXPECT_EQ(a.Open("game").second, gone);
    EXPECT_EQ(a.Read(again), "error: " + gone);
    std::optional<bool> reported;
    a.services.ReportScore("Scores", 5, [&](bool ok) { reported = ok; });
    a.services.Update();
    EXPECT_EQ(reported, false);
    // The callback of a score report carries no more than true or false, so the reason is looked
    // for in the log.
    EXPECT_TRUE(Says(log, "reporting the score failed", gone));
    // A folder made again here would be an empty cloud in place of the player's, so the failed
    // calls must leave nothing behind.
    EXPECT_FALSE(std::filesystem::exists(cloud.Path()));
}
