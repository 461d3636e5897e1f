#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "services/Store.h"

struct sqlite3;

// The embedded store: one SQLite file in write-ahead-log mode, fully synchronous, so a transaction that
// has committed survives a kill of the process or a power cut. Each thread borrows a connection of its
// own; writers take the database's write lock at the start of their transaction.
class SqliteStore final : public Store {
public:
    explicit SqliteStore(std::filesystem::path file);
    ~SqliteStore() override;

    std::string Kind() const override { return "sqlite"; }

    bool CreateAccount(const Account& account) override;
    std::optional<Account> FindAccount(const std::string& id) override;
    void SetName(const std::string& id, const std::string& name) override;
    std::vector<Profile> Profiles(const std::vector<std::string>& ids) override;
    void AddSession(const std::string& tokenHash, const std::string& player, std::int64_t expires) override;
    std::optional<std::string> SessionPlayer(const std::string& tokenHash, std::int64_t now) override;

    Submission Submit(const std::string& board, const std::string& player, std::int64_t score) override;
    std::vector<Entry> Top(const std::string& board, std::int64_t offset, int limit) override;
    std::vector<Entry> Around(const std::string& board, const std::string& player, int radius) override;
    std::optional<Entry> PlayerEntry(const std::string& board, const std::string& player) override;
    std::int64_t PlayerCount(const std::string& board) override;

    SavedGame ReadSave(const std::string& player, const std::string& name) override;
    SaveWrite WriteSave(const std::string& player, const std::string& name, std::int64_t expectedVersion,
                        const std::string& data) override;

    class Connection;

private:
    class Lease;
    std::unique_ptr<Connection> Borrow();
    void Return(std::unique_ptr<Connection> connection);
    void Migrate();

    std::filesystem::path _file;
    std::mutex _mutex;
    // Writers of this process queue here rather than in SQLite's busy handler, which sleeps and
    // serves them in no order.
    std::mutex _writeMutex;
    std::vector<std::unique_ptr<Connection>> _idle;
};
