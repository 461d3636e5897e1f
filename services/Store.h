#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Where the services keep their data: accounts with their sessions, the leaderboards and the saved
// games. Every method commits before it returns, so an answer that reports success is durable. Safe to
// call from many threads at once. Failures of the database throw StoreError.
class Store {
public:
    // Seconds since the epoch: what the stores and the server stamp rows and sessions with.
    static std::int64_t NowSeconds()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    struct Account {
        std::string id;
        std::string secretHash;
        std::string name;
    };
    struct Profile {
        std::string player;
        std::string name;
    };
    struct Entry {
        std::int64_t rank = 0;  // 1 is the best; equal scores share a rank
        std::string player;
        std::string name;
        std::int64_t score = 0;
    };
    struct Submission {
        std::int64_t best = 0;  // the player's best after this score
        bool improved = false;
    };
    struct SavedGame {
        std::int64_t version = 0;  // 0: nothing written yet
        std::string data;
    };
    struct SaveWrite {
        bool written = false;
        SavedGame current;  // the version now stored: the new one, or the one that made the write stale
    };

    virtual ~Store() = default;
    virtual std::string Kind() const = 0;

    // False when the account exists already.
    virtual bool CreateAccount(const Account& account) = 0;
    virtual std::optional<Account> FindAccount(const std::string& id) = 0;
    virtual void SetName(const std::string& id, const std::string& name) = 0;
    // In the order of the ids; unknown ids are left out.
    virtual std::vector<Profile> Profiles(const std::vector<std::string>& ids) = 0;

    // Sessions are kept by the hash of their token, with an expiry in Unix seconds.
    virtual void AddSession(const std::string& tokenHash, const std::string& player, std::int64_t expires) = 0;
    virtual std::optional<std::string> SessionPlayer(const std::string& tokenHash, std::int64_t now) = 0;

    // A leaderboard keeps each player's best score.
    virtual Submission Submit(const std::string& board, const std::string& player, std::int64_t score) = 0;
    // Best first: score high to low, then player id high to low.
    virtual std::vector<Entry> Top(const std::string& board, std::int64_t offset, int limit) = 0;
    // Up to `radius` rows above the player, the player's row, and up to `radius` below; empty when the
    // player has no score there.
    virtual std::vector<Entry> Around(const std::string& board, const std::string& player, int radius) = 0;
    virtual std::optional<Entry> PlayerEntry(const std::string& board, const std::string& player) = 0;
    virtual std::int64_t PlayerCount(const std::string& board) = 0;

    virtual SavedGame ReadSave(const std::string& player, const std::string& name) = 0;
    // Written only when `expectedVersion` is the stored version (0 for a saved game never written).
    virtual SaveWrite WriteSave(const std::string& player, const std::string& name, std::int64_t expectedVersion,
                                const std::string& data) = 0;

    // Opens "sqlite:FILE" or "postgresql://…" (also "postgres://…") and brings its schema up to date.
    static std::unique_ptr<Store> Open(const std::string& url);

protected:
    // Ranks for rows read best first. Equal scores share a rank; when the rows' positions are known, a
    // row with a lower score than the row before it has exactly as many players above it as rows stand
    // before it. Otherwise rankOf(score) asks the store.
    template <typename RankOf>
    static void Rank(std::vector<Entry>& entries, std::optional<std::int64_t> firstPosition, RankOf rankOf)
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0 && entries[i].score == entries[i - 1].score)
                entries[i].rank = entries[i - 1].rank;
            else if (firstPosition && (i > 0 || *firstPosition == 0))
                entries[i].rank = *firstPosition + static_cast<std::int64_t>(i) + 1;
            else
                entries[i].rank = rankOf(entries[i].score);
        }
    }
};

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
