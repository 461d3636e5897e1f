#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/GameServices.h"

// Game services kept in a folder (`--cloud-dir`), which may be shared by several installs through a
// synced or network folder. The folder is one player's account: sign-in succeeds when it can be made and
// written (the account is made at the first sign-in), and fails without one. The folder holds:
//   account.json                   the signed-in player's id and name
//   users.json                     user profiles by id
//   leaderboards/<name>.json       the best score of each user on that board
//   saves/<name>.save              the saved game: a header line with its version, then its bytes
//   saves/<name>.conflict          bytes written through a stale handle, waiting for a manual open
// Writes are atomic; each change to the shared
// folder is made under a lock on saves/.lock or leaderboards/.lock, so two installs never lose a version.
// Files are read through the bounded readers. One that can not be read (nested too deep, not an object, a
// saved game whose header is damaged) is kept beside itself as "<file>.bad-N" by the next write under its
// lock, and made again. A cloud folder that is gone is said as such and never made again behind the
// player's back; a saved game that alone is gone is written again by the next commit.
//
// Saved-game versions: each successful commit raises the version by one. A commit through a handle
// whose version is not the current one does not replace the saved game: its bytes are kept as the
// conflicting version and the commit fails with a conflict error. The next open with manual resolution
// hands the current version (base) and the conflicting one (remote) to the resolver and keeps its choice;
// an open with automatic resolution leaves the conflict for that manual open.
class LocalGameServices final : public GameServices {
public:
    static constexpr const char* ConflictError = "conflict: the saved game was written by another device";

    // An empty cloud folder: no cloud, sign-in fails.
    explicit LocalGameServices(std::filesystem::path cloudFolder);

    void Initialize() override;
    bool IsInitialized() const override { return _signedIn; }
    std::string UserId() const override { return _userId; }
    std::string UserName() const override { return _userName; }

    void LoadPlayerScore(const std::string& leaderboard, ScoreCallback callback) override;
    void ReportScore(const std::string& leaderboard, std::int64_t score, ReportCallback callback) override;
    void LoadScores(const std::string& leaderboard, ScoresCallback callback) override;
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

    const std::filesystem::path& CloudFolder() const { return _folder; }

private:
    // Work runs when the answer is delivered, in a later frame, so every answer reflects the folder then.
    void Later(std::function<void()> work);
    std::string Open(const std::string& name, const ConflictResolver* resolver, SavedGame& game);

    std::filesystem::path _folder;
    std::deque<std::function<void()>> _due;
    bool _signedIn = false;
    bool _signingIn = false;
    std::string _userId;
    std::string _userName;
};
