#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/SaveData.h"
#include "engine/platform/GameServices.h"

namespace httplib {
class Client;
}

// Game services on the game's own services server (`--services-url URL`, or "servicesurl" in settings.json).
// The device's account is its own: a random id and secret made at the first sign-in and kept in
// "services_account.json" in the player's folder (a copy of that file signs another device in to the
// same account). Requests run on a thread of their own, one after another; every answer is delivered by
// Update on the main thread, in a later frame than its call. A request that can not reach the server
// is tried again once, then fails like the folder provider's calls do, with an error text.
//
// Offline: a failed sign-in raises LoginFailed and then tries again in the background every
// `retryEvery`; when the server is back the sign-in succeeds and raises LoginSucceeded. Scores whose
// report could not reach the server are kept and reported once it answers again.
//
// Saved games carry the server's version. A commit through a stale handle is refused by the server,
// which sends back the stored copy; the refused bytes are kept in the player's folder and the commit
// fails with ConflictError. The next open with manual resolution hands the stored version (base) and the
// refused one (remote) to the resolver and writes the remote one when it is chosen.
class RemoteGameServices final : public GameServices {
public:
    static constexpr const char* ConflictError = "conflict: the saved game was written by another device";
    static constexpr const char* AccountFile = "services_account.json";

    struct Options {
        std::string url;               // http://HOST:PORT or https://HOST:PORT
        std::filesystem::path folder;  // the account and kept conflicts; empty: the per-user folder
        std::chrono::milliseconds connectTimeout{3000};
        std::chrono::milliseconds readTimeout{5000};
        std::chrono::milliseconds retryEvery{10000};
        std::string caFile;  // for https: trust the certificates of this PEM file, not the system's
    };
    explicit RemoteGameServices(Options options);
    ~RemoteGameServices() override;
    RemoteGameServices(const RemoteGameServices&) = delete;
    RemoteGameServices& operator=(const RemoteGameServices&) = delete;

    void Initialize() override;
    bool IsInitialized() const override { return _signedIn; }
    std::string UserId() const override { return _userId; }
    std::string UserName() const override { return _userName; }

    void LoadPlayerScore(const std::string& leaderboard, ScoreCallback callback) override;
    void ReportScore(const std::string& leaderboard, std::int64_t score, ReportCallback callback) override;
    void LoadScores(const std::string& leaderboard, ScoresCallback callback) override;
    // Asks the server for the page itself, so a board of any size costs the same few rows. The server tells
    // how many players there are only with the player's own row; without one, the total counts the rows.
    void LoadScorePage(const std::string& leaderboard, int top, int around, ScorePageCallback callback) override;
    void LoadUsers(const std::vector<std::string>& userIds, UsersCallback callback) override;
    void ShowLeaderboardUI(const std::string& leaderboard) override;

    void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) override;
    void OpenWithManualConflictResolution(const std::string& name, bool prefetchData, ConflictResolver resolver,
                                          OpenCallback callback) override;
    void ReadBinaryData(const SavedGame& game, ReadCallback callback) override;
    void CommitUpdate(const SavedGame& game, const std::string& data, WriteCallback callback) override;
    std::string ChoiceName(ConflictChoice choice) const override;

    void RequestReview() override;
    void Update() override;

    // The rows around the signed-in player, best first (answered like LoadScores).
    void LoadScoresAroundPlayer(const std::string& leaderboard, int radius, ScoresCallback callback);

    struct Reply;

private:
    // Work for the request thread; it hands its answers to Deliver.
    void Queue(std::function<void()> work);
    void Deliver(std::function<void()> answer);
    void Loop();
    // On the request thread.
    Reply Call(const std::string& method, const std::string& path, const std::string& body, bool signedIn);
    Reply Send(const std::string& method, const std::string& path, const std::string& body);
    bool SignIn(std::string& error);
    void ReportPending();
    std::string ConflictFile(const std::string& name) const;
    void Open(const std::string& name, const ConflictResolver* resolver, OpenCallback callback);

    Options _options;
    SaveData _folder;
    std::unique_ptr<httplib::Client> _client;  // used by the request thread only, but for stop

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _work;
    std::deque<std::function<void()>> _answers;
    bool _stopping = false;
    std::thread _thread;

    // The request thread's own.
    std::string _token;
    std::string _account;
    std::string _userNameSeen;
    bool _wantSignIn = false;  // a failed sign-in is tried again
    std::chrono::steady_clock::time_point _nextTry;
    std::map<std::string, std::int64_t> _pendingScores;  // by leaderboard: the best not yet reported

    // The main thread's.
    bool _signedIn = false;
    bool _signingIn = false;
    std::string _userId;
    std::string _userName;
};
