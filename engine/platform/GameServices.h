#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

// The platform's game services: sign-in, leaderboards with user profiles, cloud saved games and the
// store-review prompt. Every answer arrives through its callback on the main thread in a later frame
// (never inside the call); a provider may also never answer, so callers that wait keep a timeout.
// An error text is empty on success.
class GameServices {
public:
    // What the service knows of one opened saved game. A handle from an older open is stale once the
    // saved game has been written through another handle.
    struct SavedGame {
        std::string name;
        std::uint64_t version = 0;
        bool IsOpen() const { return !name.empty(); }
    };
    enum class ConflictChoice { Base, Remote };
    // Called during an open with manual resolution when two versions diverge; returns the one to keep.
    using ConflictResolver = std::function<ConflictChoice(const SavedGame& baseGame, const std::string& baseData,
                                                          const SavedGame& remoteGame, const std::string& remoteData)>;
    using OpenCallback = std::function<void(const SavedGame& game, const std::string& error)>;
    using ReadCallback = std::function<void(const SavedGame& game, const std::string& data, const std::string& error)>;
    using WriteCallback = std::function<void(const SavedGame& game, const std::string& error)>;

    struct Score {
        std::string userId;
        std::int64_t value = 0;
        int rank = 0;  // 1 is the best
    };
    struct UserProfile {
        std::string id;
        std::string userName;
    };
    // The player's own score, or none when the player has none on that board.
    using ScoreCallback = std::function<void(const std::string& leaderboard, const std::optional<Score>& score)>;
    using ReportCallback = std::function<void(bool success)>;
    using ScoresCallback = std::function<void(const std::vector<Score>& scores)>;
    using UsersCallback = std::function<void(const std::vector<UserProfile>& users)>;
    // A window on a board of any size: its best scores and the ones around the signed-in player.
    struct ScorePage {
        std::vector<Score> top;     // best first, at most the number asked for
        std::vector<Score> around;  // best first: the player's own row and the neighbours asked for on
                                    // each side, none of them in `top`; empty when the player has no
                                    // score or is in `top`
        std::int64_t total = 0;     // players on the board
    };
    using ScorePageCallback = std::function<void(const ScorePage& page)>;

    virtual ~GameServices() = default;

    // Managed initialisation: signs the player in, then raises LoginSucceeded or LoginFailed.
    virtual void Initialize() = 0;
    // True once the player is signed in.
    virtual bool IsInitialized() const = 0;
    virtual std::string UserId() const = 0;
    virtual std::string UserName() const = 0;
    Event<> LoginSucceeded;
    Event<> LoginFailed;

    virtual void LoadPlayerScore(const std::string& leaderboard, ScoreCallback callback) = 0;
    // The callback may be empty.
    virtual void ReportScore(const std::string& leaderboard, std::int64_t score, ReportCallback callback) = 0;
    // Best first.
    virtual void LoadScores(const std::string& leaderboard, ScoresCallback callback) = 0;
    virtual void LoadUsers(const std::vector<std::string>& userIds, UsersCallback callback) = 0;
    // The best `top` scores and up to `around` scores on each side of the player's own. A provider that
    // can only load a whole board answers with the page cut from it (LoadScores); one that can ask its
    // server for a range answers with only the page.
    virtual void LoadScorePage(const std::string& leaderboard, int top, int around, ScorePageCallback callback);
    // The page of an ordered board (best first, ranked), cut around the player with that id.
    static ScorePage CutPage(const std::vector<Score>& board, const std::string& userId, int top, int around);
    virtual void ShowLeaderboardUI(const std::string& leaderboard) = 0;

    virtual void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) = 0;
    // With prefetchData the resolver receives both versions' bytes.
    virtual void OpenWithManualConflictResolution(const std::string& name, bool prefetchData, ConflictResolver resolver,
                                                  OpenCallback callback) = 0;
    virtual void ReadBinaryData(const SavedGame& game, ReadCallback callback) = 0;
    virtual void CommitUpdate(const SavedGame& game, const std::string& data, WriteCallback callback) = 0;
    // The service's own word for each side of a conflict, as logged by the resolver.
    virtual std::string ChoiceName(ConflictChoice choice) const = 0;

    virtual void RequestReview() = 0;

    // Delivers the answers that are due; the engine calls it once a frame.
    virtual void Update() = 0;
};
