#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "services/Store.h"

// The store for a studio's servers: a PostgreSQL database (libpqxx) that several servers may share.
// Each thread borrows a connection of its own from a pool; a connection that breaks is dropped and the
// next borrow opens a new one. Statements are prepared once per connection. Transactions that meet a
// concurrent one on the same rows (a serialisation failure, a deadlock, a duplicate first insert) are
// run again, up to three times.
class PostgresStore final : public Store {
public:
    explicit PostgresStore(std::string url);
    ~PostgresStore() override;

    std::string Kind() const override { return "postgresql"; }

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

private:
    class Connection;
    template <typename Work>
    auto Run(Work work);
    std::unique_ptr<Connection> Borrow();
    void Return(std::unique_ptr<Connection> connection);
    void Migrate();

    std::string _url;
    std::mutex _mutex;
    std::vector<std::unique_ptr<Connection>> _idle;
};
