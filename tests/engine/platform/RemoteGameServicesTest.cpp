/*
 * Runs RemoteGameServices clients against a test server on loopback and checks sign-in, ratings,
 * saved games and recovery after an outage, first directly and then through DataManager. A Device
 * starts a request and then calls Update in a loop until the callback has stored an answer, so
 * asynchronous calls read like blocking ones. The folder decides who the player is: its account
 * file is reused on a later sign-in, and copying that file to another folder makes a second device
 * of the same player. Folders are created before a client in them signs in. The fixture holds the
 * log, server and folders that the devices of one test share.
 */
#include "engine/platform/RemoteGameServices.h"

#include <gtest/gtest.h>

#include <thread>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/support/ServicesTestServer.h"

namespace {
using SavedGame = GameServices::SavedGame;
using Choice = GameServices::ConflictChoice;

// Frames, each delivering the answers that are due, until `done` holds (or ten seconds have passed:
// the server is on loopback, so that only happens when an answer never comes).
template <typename Done>
bool Pump(GameServices& services, Done done)
{
    // A steady clock keeps the limit at ten seconds even if the system time is changed during the
    // run.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        // Callbacks run inside this call, on the test's own thread, so the lambdas can write to
        // the caller's locals without a lock.
        services.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked again because the loop also ends on the time limit: the result tells an answer from a
    // timeout.
    return done();
}

// One install's services on the test server, with helpers that wait for the answers.
struct Device {
    Device(const std::string& url, const std::filesystem::path& folder) : services(Options(url, folder)) {}
    // Static because it runs in the constructor's initializer list, before `services` exists.
    static RemoteGameServices::Options Options(const std::string& url, const std::filesystem::path& folder)
    {
        RemoteGameServices::Options options;
        options.url = url;
        options.folder = folder;
        options.connectTimeout = std::chrono::milliseconds(500);
        options.readTimeout = std::chrono::milliseconds(5000);
        // Sign-ins and reports that failed offline are tried again at this pace, so many attempts
        // fit in the ten seconds Pump allows.
        options.retryEvery = std::chrono::milliseconds(100);
        return options;
    }
    // Waits for either outcome, then reports the state of the services, not which event fired. A
    // false result is not final: the services go on retrying, and a later Update can still
    // complete the sign-in.
    bool SignIn()
    {
        bool answered = false;
        // Both handlers are added before Initialize so that neither outcome can be missed.
        const auto succeeded = services.LoginSucceeded.Add([&] { answered = true; });
        const auto failed = services.LoginFailed.Add([&] { answered = true; });
        services.Initialize();
        Pump(services, [&] { return answered; });
        // The handlers refer to the local `answered`, so they must go before this returns. A retry
        // that succeeds later would otherwise write to a variable that no longer exists.
        services.LoginSucceeded.Remove(succeeded);
        services.LoginFailed.Remove(failed);
        return services.IsInitialized();
    }
    // The errors are passed in because the log belongs to the fixture. Used as the message of a
    // failed sign-in check.
    std::string LastError(const std::vector<std::string>& errors) const
    {
        return errors.empty() ? std::string() : errors.back();
    }
    bool Report(std::int64_t score)
    {
        // The empty optional means no answer yet, which a plain bool could not tell from a refused
        // report. A timeout also ends up as false.
        std::optional<bool> result;
        services.ReportScore("Scores", score, [&](bool ok) { result = ok; });
        Pump(services, [&] { return result.has_value(); });
        return result.value_or(false);
    }
    // An empty list can mean an empty board, a failed request or a timeout, so tests that expect
    // rows check the size first.
    std::vector<GameServices::Score> Scores()
    {
        std::optional<std::vector<GameServices::Score>> scores;
        services.LoadScores("Scores", [&](const std::vector<GameServices::Score>& s) { scores = s; });
        Pump(services, [&] { return scores.has_value(); });
        return scores.value_or(std::vector<GameServices::Score>());
    }
    // Without a resolver the automatic path is taken; with one, the manual path, which may call it
    // before `done`. The resolver must outlive the call, which holds because this waits for the
    // answer.
    std::pair<SavedGame, std::string> Open(const std::string& name, GameServices::ConflictResolver* resolver = nullptr)
    {
        std::optional<std::pair<SavedGame, std::string>> result;
        auto done = [&](const SavedGame& game, const std::string& error) { result = std::pair(game, error); };
        if (resolver)
            services.OpenWithManualConflictResolution(name, true, *resolver, done);
        else
            services.OpenWithAutomaticConflictResolution(name, done);
        Pump(services, [&] { return result.has_value(); });
        // An empty error string means success, so a timeout needs a text of its own to fail the
        // callers' checks.
        return result.value_or(std::pair(SavedGame{}, std::string("no answer")));
    }
    // The returned handle carries the version after the write. The handle passed in keeps its old
    // version, and committing with it again is a conflict once the server has moved on.
    std::pair<SavedGame, std::string> Commit(const SavedGame& game, const std::string& data)
    {
        std::optional<std::pair<SavedGame, std::string>> result;
        services.CommitUpdate(game, data, [&](const SavedGame& updated, const std::string& error) {
            result = std::pair(updated, error);
        });
        Pump(services, [&] { return result.has_value(); });
        return result.value_or(std::pair(SavedGame{}, std::string("no answer")));
    }
    std::string Read(const SavedGame& game)
    {
        std::optional<std::string> result;
        services.ReadBinaryData(game, [&](const SavedGame&, const std::string& data, const std::string& error) {
            // Data and error are folded into one string so that a test needs a single comparison;
            // the prefix keeps an error from passing for data.
            result = error.empty() ? data : "error: " + error;
        });
        Pump(services, [&] { return result.has_value(); });
        return result.value_or("no answer");
    }
    RemoteGameServices services;
};

// Replaces the log sink for its lifetime, keeping error lines for the tests to check and dropping
// the other levels, then puts the previous sink back.
class QuietLog {
public:
    QuietLog()
        : _previous(Log::SetSink([this](Log::Level level, std::string_view line) {
              if (level == Log::Level::Error)
                  errors.emplace_back(line);
          }))
    {
    }
    ~QuietLog() { Log::SetSink(std::move(_previous)); }
    // Must stay declared before `_previous`: members are built in this order, and the initializer
    // of `_previous` installs the sink that appends here.
    std::vector<std::string> errors;

private:
    Log::Sink _previous;
};

class RemoteGameServicesTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the server and destroyed after it; what the server
    // logs while starting and stopping goes to this sink too.
    QuietLog log;
    ServicesTestServer server;
    TempFolder folders{"remote-services"};
};
}

TEST_F(RemoteGameServicesTest, SignInAnswersInALaterFrameAndKeepsTheDevicesAccount)
{
    Device device(server.Url(), folders / "one");
    std::filesystem::create_directories(folders / "one");
    bool succeeded = false;
    device.services.LoginSucceeded.Add([&] { succeeded = true; });
    device.services.Initialize();
    // Leaves time for the server to answer without calling Update. The flag must stay false: a
    // finished answer waits in the queue and is not delivered from another thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(succeeded) << "answers wait for a frame";
    ASSERT_TRUE(Pump(device.services, [&] { return succeeded; }));
    EXPECT_TRUE(device.services.IsInitialized());
    const std::string id = device.services.UserId();
    EXPECT_EQ(id.size(), 32u);
    const nlohmann::json account =
        nlohmann::json::parse(std::ifstream(folders / "one" / RemoteGameServices::AccountFile));
    // The account file must hold the same id the services report, since a later run signs in from
    // this file.
    EXPECT_EQ(account["account"], id);
    EXPECT_EQ(account["secret"].get<std::string>().size(), 64u);
    // The same folder is the same account on a later run.
    Device again(server.Url(), folders / "one");
    // A new client on the same folder finds the stored account and signs in with it, so no second
    // player is made.
    ASSERT_TRUE(again.SignIn());
    EXPECT_EQ(again.services.UserId(), id);
    // Covers both sign-ins: neither may log an error on the way to success.
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(RemoteGameServicesTest, TwoInstallsSeeEachOtherInTheRatings)
{
    std::filesystem::create_directories(folders / "a");
    std::filesystem::create_directories(folders / "b");
    Device a(server.Url(), folders / "a");
    Device b(server.Url(), folders / "b");
    ASSERT_TRUE(a.SignIn()) << a.LastError(log.errors);
    ASSERT_TRUE(b.SignIn()) << b.LastError(log.errors);
    EXPECT_NE(a.services.UserId(), b.services.UserId());
    EXPECT_TRUE(a.Report(40));
    EXPECT_TRUE(b.Report(90));
    EXPECT_TRUE(a.Report(10));  // not a best: the board keeps 40

    // Both devices must see the same board, best score first: 90 at rank 1, then 40 at rank 2. The
    // later report of 10 was accepted but changed nothing.
    for (Device* device : {&a, &b}) {
        const std::vector<GameServices::Score> scores = device->Scores();
        ASSERT_EQ(scores.size(), 2u);
        EXPECT_EQ(scores[0].userId, b.services.UserId());
        EXPECT_EQ(scores[0].value, 90);
        EXPECT_EQ(scores[0].rank, 1);
        EXPECT_EQ(scores[1].userId, a.services.UserId());
        EXPECT_EQ(scores[1].value, 40);
        EXPECT_EQ(scores[1].rank, 2);
    }
    std::optional<std::vector<GameServices::UserProfile>> users;
    // Three ids are asked for and two profiles come back: an unknown id is left out, not returned
    // as an empty profile or treated as a failure of the whole request.
    a.services.LoadUsers({b.services.UserId(), "unknown-player-000", a.services.UserId()},
                         [&](const std::vector<GameServices::UserProfile>& u) { users = u; });
    ASSERT_TRUE(Pump(a.services, [&] { return users.has_value(); }));
    ASSERT_EQ(users->size(), 2u);
    EXPECT_EQ((*users)[0].id, b.services.UserId());
    EXPECT_EQ((*users)[0].userName, b.services.UserName());

    // The outer optional tells whether the answer has come, the inner one whether the player has a
    // score on the board.
    std::optional<std::optional<GameServices::Score>> mine;
    b.services.LoadPlayerScore("Scores",
                               [&](const std::string&, const std::optional<GameServices::Score>& s) { mine = s; });
    ASSERT_TRUE(Pump(b.services, [&] { return mine.has_value(); }));
    ASSERT_TRUE(mine->has_value());
    EXPECT_EQ((*mine)->value, 90);
    EXPECT_EQ((*mine)->rank, 1);

    std::optional<std::vector<GameServices::Score>> around;
    // Five is more than the board can give, so the answer is simply its two rows.
    a.services.LoadScoresAroundPlayer("Scores", 5, [&](const std::vector<GameServices::Score>& s) { around = s; });
    ASSERT_TRUE(Pump(a.services, [&] { return around.has_value(); }));
    EXPECT_EQ(around->size(), 2u);
}

// The other players are put straight into the server's store, without signing in, so their ranks
// are known exactly: the score 1000 - 5 * i has rank i + 1 until the player reports.
TEST_F(RemoteGameServicesTest, ThePageOfABoardIsTheTopAndTheRowsAroundThePlayer)
{
    std::filesystem::create_directories(folders / "me");
    Device me(server.Url(), folders / "me");
    ASSERT_TRUE(me.SignIn()) << me.LastError(log.errors);
    // 200 others with scores 1000, 995, … 5; the player's place is set by each case's score.
    for (int i = 0; i < 200; ++i)
        server.store->Submit("Scores", "other-player-" + std::to_string(1000 + i), 1000 - 5 * i);
    // A page that never comes fails the expectation here and returns empty, so the test goes on to
    // its own checks.
    const auto load = [&](int top, int around) {
        std::optional<GameServices::ScorePage> page;
        me.services.LoadScorePage("Scores", top, around, [&](const GameServices::ScorePage& p) { page = p; });
        EXPECT_TRUE(Pump(me.services, [&] { return page.has_value(); }));
        return page.value_or(GameServices::ScorePage{});
    };
    // Reduces rows to their ranks, which is enough to check both the order and which part of the
    // board was returned.
    const auto ranks = [](const std::vector<GameServices::Score>& scores) {
        std::vector<int> list;
        for (const GameServices::Score& score : scores)
            list.push_back(score.rank);
        return list;
    };

    // No score yet: only the top.
    GameServices::ScorePage page = load(3, 2);
    EXPECT_EQ(ranks(page.top), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(page.around.empty());

    // One score to report, the sizes to ask for, and the ranks expected around the player; an
    // empty list means the player is already among the top rows.
    struct Case {
        std::int64_t score;
        int top, around;
        std::vector<int> around_ranks;
    };
    // The scores must rise from case to case because the board keeps the best one. 502 falls
    // between 505 (rank 100) and 500, so the player is 101st and two rows on each side give 99 to
    // 103. 997 falls between 1000 and 995: rank 2, inside the top five. 1003 beats everyone: rank
    // 1.
    for (const Case& c : std::vector<Case>{
             {502, 5, 2, {99, 100, 101, 102, 103}},  // far below the top: two rows on each side
             {997, 5, 2, {}},                        // in the top: no rows repeated around it
             {1003, 150, 30, {}},                    // asks beyond the server's bounds: cut to 100
         }) {
        ASSERT_TRUE(me.Report(c.score));
        page = load(c.top, c.around);
        EXPECT_EQ(page.top.size(), static_cast<std::size_t>(std::min(c.top, 100))) << c.score;
        EXPECT_EQ(ranks(page.around), c.around_ranks) << c.score;
        // The total counts the whole board, 200 others and the player, however many rows were
        // asked for.
        EXPECT_EQ(page.total, 201) << c.score;
        if (!page.around.empty()) {
            // With two rows on each side the player is the middle one of five, at index 2.
            EXPECT_EQ(page.around[2].userId, me.services.UserId());
        }
    }
    // `page` still holds the last case, where 1003 put the player first.
    EXPECT_EQ(page.top.front().userId, me.services.UserId());
}

TEST_F(RemoteGameServicesTest, ASaveWrittenOnOneDeviceIsContinuedOnAnother)
{
    std::filesystem::create_directories(folders / "phone");
    Device phone(server.Url(), folders / "phone");
    ASSERT_TRUE(phone.SignIn());
    auto [game, error] = phone.Open("quarrion_saved_game.json");
    ASSERT_EQ(error, "");
    // Version 0 is a game with nothing uploaded yet; the first commit below makes it 1.
    EXPECT_EQ(game.version, 0u);
    const std::string first =
        R"({"bestscore":5,"totalscore":5,"skins":["voxel"],"selectedskin":"voxel","level":0,"collectedblocks":0,"version":"1.0"})";
    auto [written, writeError] = phone.Commit(game, first);
    ASSERT_EQ(writeError, "");
    EXPECT_EQ(written.version, 1u);

    // A second device of the same player: the account file copied over.
    std::filesystem::create_directories(folders / "tablet");
    // Copied before the tablet signs in, so that it finds this account and does not get one of its
    // own.
    std::filesystem::copy_file(folders / "phone" / RemoteGameServices::AccountFile,
                               folders / "tablet" / RemoteGameServices::AccountFile);
    Device tablet(server.Url(), folders / "tablet");
    ASSERT_TRUE(tablet.SignIn());
    EXPECT_EQ(tablet.services.UserId(), phone.services.UserId());
    auto [opened, openError] = tablet.Open("quarrion_saved_game.json");
    ASSERT_EQ(openError, "");
    EXPECT_EQ(tablet.Read(opened), first);
    const std::string second =
        R"({"bestscore":9,"totalscore":14,"skins":["voxel"],"selectedskin":"voxel","level":0,"collectedblocks":3,"version":"1.0"})";
    // Moves the server to version 2 while the phone's `written` handle still says 1.
    ASSERT_EQ(tablet.Commit(opened, second).second, "");

    // The phone's handle is stale now: its write is refused and kept for the next manual open.
    const std::string late =
        R"({"bestscore":5,"totalscore":50,"skins":["voxel"],"selectedskin":"voxel","level":0,"collectedblocks":0,"version":"1.0"})";
    // The commit is based on version 1 but the server is at 2, so it is refused and the tablet's
    // progress is not overwritten. The refused data goes to a file in the phone's folder, named
    // after the saved game.
    EXPECT_EQ(phone.Commit(written, late).second, RemoteGameServices::ConflictError);
    EXPECT_TRUE(std::filesystem::exists(folders / "phone" / "services_conflict.quarrion_saved_game.json"));
    std::vector<std::string> seen;
    // Records what it is offered and picks the second record, which here is the phone's own
    // refused data.
    GameServices::ConflictResolver resolver = [&](const SavedGame& base, const std::string& baseData,
                                                  const SavedGame& remote, const std::string& remoteData) {
        seen = {std::to_string(base.version), baseData, std::to_string(remote.version), remoteData};
        return Choice::Remote;
    };
    auto [resolved, resolveError] = phone.Open("quarrion_saved_game.json", &resolver);
    ASSERT_EQ(resolveError, "");
    // The base is the server's copy at version 2. The kept data is offered as version 3, the
    // number it gets if it is chosen.
    EXPECT_EQ(seen, (std::vector<std::string>{"2", second, "3", late}));
    EXPECT_EQ(resolved.version, 3u);
    EXPECT_EQ(phone.Read(resolved), late);
    // The kept file goes once the conflict is settled; otherwise the next manual open would offer
    // the same data again.
    EXPECT_FALSE(std::filesystem::exists(folders / "phone" / "services_conflict.quarrion_saved_game.json"));
    // With nothing kept, a manual open calls no resolver.
    seen.clear();
    // The tablet also gets version 3, so the phone's choice has reached the server and is not just
    // local.
    EXPECT_EQ(tablet.Open("quarrion_saved_game.json", &resolver).first.version, 3u);
    EXPECT_TRUE(seen.empty());
}

TEST_F(RemoteGameServicesTest, OfflinePlaySignsInAndReportsWhenTheServerIsBack)
{
    // The server goes away; its port is free again and the database keeps everything.
    const int port = server.server->Port();
    server.server.reset();
    std::filesystem::create_directories(folders / "offline");
    Device device("http://127.0.0.1:" + std::to_string(port), folders / "offline");
    int succeeded = 0;
    // Stays subscribed for the whole test, unlike the handlers inside SignIn, so it sees a sign-in
    // that succeeds on a later retry.
    device.services.LoginSucceeded.Add([&] { ++succeeded; });
    EXPECT_FALSE(device.SignIn());
    ASSERT_FALSE(log.errors.empty());
    // A search limited to position 0 is a starts-with check; the message is compared only up to
    // the port, which differs between runs.
    EXPECT_EQ(log.errors[0].rfind("Game services: sign-in failed: can not reach the services at http://127.0.0.1:", 0),
              0u)
        << log.errors[0];

    ServicesServer::Config config = ServicesTestServer::QuickConfig();
    config.port = port;
    // The new server uses the old store, so accounts and boards carry over the restart.
    server.server = std::make_unique<ServicesServer>(*server.store, config);
    ASSERT_TRUE(server.server->Start());
    // Nothing calls Initialize again: frames alone must make the services retry and sign in.
    ASSERT_TRUE(Pump(device.services, [&] { return succeeded == 1; }));
    EXPECT_TRUE(device.services.IsInitialized());

    // Signed in, then the server stops: the report fails now and reaches the board once it is back.
    server.server.reset();
    // The caller is told of the failure right away, while the score itself is kept for sending
    // later.
    EXPECT_FALSE(device.Report(77));
    // Proves the score had not slipped through before the stop, so the entry found below can only
    // come from the resend.
    EXPECT_FALSE(server.store->PlayerEntry("Scores", device.services.UserId()));
    server.server = std::make_unique<ServicesServer>(*server.store, config);
    ASSERT_TRUE(server.server->Start());
    // Watches the store and not a callback, because the callback of the failed report has already
    // been used.
    EXPECT_TRUE(Pump(device.services,
                     [&] { return server.store->PlayerEntry("Scores", device.services.UserId()).has_value(); }));
    EXPECT_EQ(server.store->PlayerEntry("Scores", device.services.UserId())->score, 77);
}

// The device never signs in. Each call must still answer through its callback, with a failure, or
// the game would wait for ever.
TEST_F(RemoteGameServicesTest, CallsFailCleanlyWithoutASession)
{
    Device device(server.Url(), folders / "none");
    std::optional<bool> reported;
    device.services.ReportScore("Scores", 5, [&](bool ok) { reported = ok; });
    ASSERT_TRUE(Pump(device.services, [&] { return reported.has_value(); }));
    EXPECT_FALSE(*reported);
    EXPECT_EQ(device.Open("game").second, "not signed in");
    // A default SavedGame was never opened, and that is the error given here, not the missing
    // session.
    EXPECT_EQ(device.Read(SavedGame{}), "error: the saved game is not open");
    EXPECT_EQ(device.Commit(SavedGame{}, "x").second, "the saved game is not open");
    EXPECT_TRUE(device.Scores().empty());
}

namespace {
// One install of the game: a data manager on its own folder, signed in to the test server.
struct GameInstall {
    GameInstall(const std::string& url, const std::filesystem::path& folder) : device(url, folder)
    {
        std::filesystem::create_directories(folder);
        GameObject& object = GameObject::Create("DataManager");
        manager = &object.AddComponent<DataManager>();
        manager->SetSaveData(SaveData(folder));
        manager->SetSkinsData({{"voxel", 0}, {"ice", 30}});
        manager->SetLevelsCount(10);
        manager->SetServiceTimeout(60.0f);
        // The manager keeps working with this pointer into the struct, so a GameInstall must stay
        // at one address; the test holds each in a unique_ptr for that reason, as its vector
        // grows.
        manager->SetServices(&device.services);
    }
    Device device;
    DataManager* manager = nullptr;
};

// Frames of the engine, with the installs' answers delivered, until the handle completes.
bool WaitFor(Engine& engine, std::vector<GameInstall*> installs, const WaitHandle& handle)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!handle.IsComplete() && std::chrono::steady_clock::now() < limit) {
        // Answers are delivered before the engine's frame, so whatever waits for them can go on in
        // the same pass. All installs are served, not just the one being waited for.
        for (GameInstall* install : installs)
            install->device.services.Update();
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return handle.IsComplete();
}
}

TEST_F(RemoteGameServicesTest, GameInstallsShareTheRatingsAndContinueOneRecord)
{
    // Declared before the engine so that it is destroyed after it: the services must outlive the
    // managers that point to them.
    std::vector<std::unique_ptr<GameInstall>> installs;
    Engine engine;
    installs.push_back(std::make_unique<GameInstall>(server.Url(), folders / "first"));
    installs.push_back(std::make_unique<GameInstall>(server.Url(), folders / "second"));
    GameInstall& first = *installs[0];
    GameInstall& second = *installs[1];
    const std::vector<GameInstall*> all = {&first, &second};
    // Each handle is waited for before the next step starts: strategy, then download, then scores.
    ASSERT_TRUE(WaitFor(engine, all, first.manager->SetupStrategy()));
    ASSERT_TRUE(WaitFor(engine, all, first.manager->DownloadSavedGame()));
    ASSERT_TRUE(WaitFor(engine, all, second.manager->SetupStrategy()));
    ASSERT_TRUE(WaitFor(engine, all, second.manager->DownloadSavedGame()));
    ASSERT_TRUE(WaitFor(engine, all, first.manager->SaveScore(120, true)));
    ASSERT_TRUE(WaitFor(engine, all, second.manager->SaveScore(80, true)));
    EXPECT_EQ(first.manager->BestScore(), 120);
    EXPECT_EQ(second.manager->BestScore(), 80);
    const std::vector<GameServices::Score> ratings = second.device.Scores();
    ASSERT_EQ(ratings.size(), 2u);
    EXPECT_EQ(ratings[0].userId, first.device.services.UserId());
    EXPECT_EQ(ratings[0].value, 120);
    EXPECT_EQ(ratings[1].userId, second.device.services.UserId());

    // The first player's second device starts from the record the first one uploaded and goes on with it.
    std::filesystem::create_directories(folders / "third");
    // Must be in place before the third install signs in, or it would become a new player with an
    // empty record.
    std::filesystem::copy_file(folders / "first" / RemoteGameServices::AccountFile,
                               folders / "third" / RemoteGameServices::AccountFile);
    installs.push_back(std::make_unique<GameInstall>(server.Url(), folders / "third"));
    GameInstall& third = *installs[2];
    const std::vector<GameInstall*> everyone = {&first, &second, &third};
    ASSERT_TRUE(WaitFor(engine, everyone, third.manager->SetupStrategy()));
    ASSERT_TRUE(WaitFor(engine, everyone, third.manager->DownloadSavedGame()));
    // The folder held only the account file, so the record can only have come from the server.
    EXPECT_FALSE(third.manager->IsFirstRun());
    EXPECT_EQ(third.manager->BestScore(), 120);
    EXPECT_EQ(third.manager->TotalScore(), 120);
    ASSERT_TRUE(WaitFor(engine, everyone, third.manager->SaveScore(30, true)));
    // The total goes on from the downloaded record: 120 + 30 = 150. Starting afresh would give 30.
    EXPECT_EQ(third.manager->TotalScore(), 150);
    // Read from the store under the first player's id, which the third install shares, to show
    // that the new total was uploaded.
    const Store::SavedGame cloud = server.store->ReadSave(first.device.services.UserId(), "quarrion_saved_game.json");
    EXPECT_EQ(nlohmann::json::parse(cloud.data)["totalscore"], 150);
}
