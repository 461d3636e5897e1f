/*
 * Keeps the store in one SQLite database: a method leases a connection, prepares cached statements
 * on it, binds values, steps through the rows and hands the connection back. Methods that write
 * also hold _writeMutex, so this process has one writer at a time. Lease, lock and transaction are
 * declared in that order because they unwind in reverse: the transaction ends before the next
 * writer may start and before the connection is pooled. Ranks come from score_counts, which must
 * change together with scores.
 */
#include "services/SqliteStore.h"

#include <chrono>
#include <map>

#include <sqlite3.h>

#include "services/RankCounters.h"

namespace {
// Each step of the schema, applied once and in order; a database remembers how far it has come.
const char* const Migrations[] = {
    R"(CREATE TABLE accounts (
         id TEXT PRIMARY KEY,
         secret_hash TEXT NOT NULL,
         name TEXT NOT NULL,
         created INTEGER NOT NULL);
       CREATE TABLE sessions (
         token_hash TEXT PRIMARY KEY,
         player TEXT NOT NULL REFERENCES accounts(id),
         expires INTEGER NOT NULL);
       CREATE INDEX sessions_player ON sessions (player);
       CREATE TABLE scores (
         board TEXT NOT NULL,
         player TEXT NOT NULL,
         score INTEGER NOT NULL,
         updated INTEGER NOT NULL,
         PRIMARY KEY (board, player));
       CREATE INDEX scores_rank ON scores (board, score, player);
       CREATE TABLE score_counts (
         board TEXT NOT NULL,
         level INTEGER NOT NULL,
         block INTEGER NOT NULL,
         players INTEGER NOT NULL,
         PRIMARY KEY (board, level, block));
       CREATE TABLE saves (
         player TEXT NOT NULL REFERENCES accounts(id),
         name TEXT NOT NULL,
         version INTEGER NOT NULL,
         data BLOB NOT NULL,
         updated INTEGER NOT NULL,
         PRIMARY KEY (player, name));)",
};

// Parameter 1 is the board; the next three pairs bound a block range at levels 0, 1 and 2 with
// both ends left out, so 4 and 8 count blocks 5, 6 and 7. COALESCE keeps an empty range from
// making the total null.
constexpr const char* RankSql =
    "SELECT (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = ?1 AND level = 0 AND block > ?2 AND block < ?3)"
    " + (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = ?1 AND level = 1 AND block > ?4 AND block < ?5)"
    " + (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = ?1 AND level = 2 AND block > ?6 AND block < ?7)";
// Scores have no foreign key to accounts, so the left join keeps a score without an account and
// gives it an empty name.
constexpr const char* EntryColumns =
    "SELECT s.player, COALESCE(a.name, ''), s.score FROM scores s LEFT JOIN accounts a ON a.id = s.player ";
}

// One open database with its prepared statements, used by one thread at a time.
class SqliteStore::Connection {
public:
    explicit Connection(const std::filesystem::path& file)
    {
        if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            // SQLite may hand back a handle even when opening fails, and the destructor does not
            // run after a throw here, so it is closed at once.
            sqlite3_close(_db);
            throw StoreError("can not open " + file.string() + ": " + message);
        }
        sqlite3_busy_timeout(_db, 10000);
        Execute("PRAGMA journal_mode = WAL");
        // Unlike the log mode, which the file remembers, this and the foreign key check belong to
        // the connection, so each new one sets them.
        Execute("PRAGMA synchronous = FULL");
        Execute("PRAGMA foreign_keys = ON");
    }
    ~Connection()
    {
        for (auto& [sql, statement] : _statements)
            sqlite3_finalize(statement);
        sqlite3_close(_db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Only for fixed texts of this file, never for values.
    void Execute(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : sqlite3_errmsg(_db);
            sqlite3_free(error);
            throw StoreError("sqlite: " + message);
        }
    }

    // A prepared statement with its values bound; its rows are read with Step.
    class Query {
    public:
        Query(Connection& connection, sqlite3_stmt* statement) : _connection(connection), _statement(statement) {}
        // A reset keeps the bound values, so both calls are needed before the cached statement is
        // used again. It also ends a read that stopped at its first row.
        ~Query() { sqlite3_reset(_statement), sqlite3_clear_bindings(_statement); }
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;

        Query& Bind(const std::string& value)
        {
            // Values go to parameters 1, 2, 3 in call order. SQLITE_TRANSIENT makes SQLite copy
            // the bytes, so temporaries may be bound.
            Check(sqlite3_bind_text(_statement, ++_bound, value.data(), static_cast<int>(value.size()),
                                    SQLITE_TRANSIENT));
            return *this;
        }
        Query& Bind(std::int64_t value)
        {
            Check(sqlite3_bind_int64(_statement, ++_bound, value));
            return *this;
        }
        Query& BindBlob(const std::string& value)
        {
            Check(sqlite3_bind_blob(_statement, ++_bound, value.data(), static_cast<int>(value.size()),
                                    SQLITE_TRANSIENT));
            return *this;
        }
        bool Step()
        {
            const int result = sqlite3_step(_statement);
            if (result == SQLITE_ROW)
                return true;
            if (result == SQLITE_DONE)
                return false;
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(_connection._db));
        }
        std::int64_t Int(int column) { return sqlite3_column_int64(_statement, column); }
        std::string Text(int column)
        {
            // Reading by length keeps embedded zero bytes. SQLite gives a null pointer for NULL
            // and for an empty blob; both become an empty string.
            const auto* text = sqlite3_column_blob(_statement, column);
            return text ? std::string(static_cast<const char*>(text),
                                      static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
                        : std::string();
        }
        int Changes() { return sqlite3_changes(_connection._db); }

    private:
        void Check(int result)
        {
            if (result != SQLITE_OK)
                throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(_connection._db));
        }
        Connection& _connection;
        sqlite3_stmt* _statement;
        int _bound = 0;
    };

    // Caches statements by their SQL text for the life of the connection. Two live queries with
    // the same text would share one statement and disturb each other, so the first must be gone
    // before the second is prepared. A failed prepare leaves a null entry, and the next call tries
    // again.
    Query Prepare(const std::string& sql)
    {
        sqlite3_stmt*& statement = _statements[sql];
        if (!statement &&
            sqlite3_prepare_v3(_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(_db));
        return Query(*this, statement);
    }

    // A transaction that rolls back unless committed; writers take the write lock at once, so two
    // writers never meet a lock upgrade they would have to give up.
    class Transaction {
    public:
        Transaction(Connection& connection, bool write) : _connection(connection)
        {
            _connection.Execute(write ? "BEGIN IMMEDIATE" : "BEGIN");
        }
        ~Transaction()
        {
            // Runs after an early return, an exception or a failed COMMIT, since _done is set
            // after that succeeds. Read transactions end here too, with nothing to keep.
            if (!_done)
                sqlite3_exec(_connection._db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit()
        {
            _connection.Execute("COMMIT");
            _done = true;
        }

    private:
        Connection& _connection;
        bool _done = false;
    };

    // Binding goes by position, so RankCounters::Above must give its ranges in the order of levels
    // 0, 1, 2. Using the caller's connection lets the count see the caller's transaction, so it
    // matches the rows read there.
    std::int64_t PlayersAbove(const std::string& board, std::int64_t score)
    {
        Query query = Prepare(RankSql);
        query.Bind(board);
        for (const RankCounters::Range& range : RankCounters::Above(score))
            query.Bind(range.low).Bind(range.high);
        query.Step();
        return query.Int(0);
    }

    sqlite3* _db = nullptr;
    std::map<std::string, sqlite3_stmt*> _statements;
};

// Gives the connection back to the pool on return or exception. Declared first in a method, it
// outlives the transaction and the queries that use the connection.
class SqliteStore::Lease {
public:
    explicit Lease(SqliteStore& store) : _store(store), _connection(store.Borrow()) {}
    ~Lease() { _store.Return(std::move(_connection)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() { return _connection.get(); }
    Connection& operator*() { return *_connection; }

private:
    SqliteStore& _store;
    std::unique_ptr<Connection> _connection;
};

SqliteStore::SqliteStore(std::filesystem::path file) : _file(std::move(file)) { Migrate(); }

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore::Connection> SqliteStore::Borrow()
{
    {
        std::lock_guard lock(_mutex);
        if (!_idle.empty()) {
            std::unique_ptr<Connection> connection = std::move(_idle.back());
            _idle.pop_back();
            return connection;
        }
    }
    // Opened outside the lock, so a slow open does not hold up other threads. The pool has no
    // limit and grows to the largest number of connections in use at once.
    return std::make_unique<Connection>(_file);
}

void SqliteStore::Return(std::unique_ptr<Connection> connection)
{
    std::lock_guard lock(_mutex);
    _idle.push_back(std::move(connection));
}

void SqliteStore::Migrate()
{
    Lease db(*this);
    std::lock_guard writing(_writeMutex);
    // Takes the write lock before the version is read: of two processes starting together, the
    // second waits and then finds the steps applied.
    Connection::Transaction transaction(*db, true);
    db->Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied INTEGER NOT NULL)");
    std::int64_t done = 0;
    {
        auto query = db->Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        query.Step();
        done = query.Int(0);
    }
    const std::int64_t known = static_cast<std::int64_t>(std::size(Migrations));
    if (done > known)
        throw StoreError("the database " + _file.string() + " has schema version " + std::to_string(done) +
                         ", newer than this server knows (" + std::to_string(known) + ")");
    // Version n is entry n - 1 of Migrations, so new steps go at the end and applied ones keep
    // their place. A new database has done 0 and known 1 and runs entry 0; at the next start done
    // is 1 and the loop is skipped.
    for (std::int64_t version = done + 1; version <= known; ++version) {
        db->Execute(Migrations[version - 1]);
        db->Prepare("INSERT INTO schema_migrations (version, applied) VALUES (?, ?)")
            .Bind(version)
            .Bind(NowSeconds())
            .Step();
    }
    transaction.Commit();
}

bool SqliteStore::CreateAccount(const Account& account)
{
    Lease db(*this);
    std::lock_guard writing(_writeMutex);
    Connection::Transaction transaction(*db, true);
    auto query = db->Prepare(
        "INSERT INTO accounts (id, secret_hash, name, created) VALUES (?, ?, ?, ?) ON CONFLICT (id) DO NOTHING");
    query.Bind(account.id).Bind(account.secretHash).Bind(account.name).Bind(NowSeconds()).Step();
    const bool created = query.Changes() == 1;
    transaction.Commit();
    return created;
}

std::optional<Store::Account> SqliteStore::FindAccount(const std::string& id)
{
    Lease db(*this);
    auto query = db->Prepare("SELECT secret_hash, name FROM accounts WHERE id = ?");
    query.Bind(id);
    if (!query.Step())
        return std::nullopt;
    return Account{id, query.Text(0), query.Text(1)};
}

void SqliteStore::SetName(const std::string& id, const std::string& name)
{
    Lease db(*this);
    std::lock_guard writing(_writeMutex);
    // One statement commits by itself, so it needs no transaction. An unknown id changes no row
    // and gives no error.
    db->Prepare("UPDATE accounts SET name = ? WHERE id = ?").Bind(name).Bind(id).Step();
}

std::vector<Store::Profile> SqliteStore::Profiles(const std::vector<std::string>& ids)
{
    Lease db(*this);
    std::vector<Profile> profiles;
    for (const std::string& id : ids) {
        auto query = db->Prepare("SELECT name FROM accounts WHERE id = ?");
        query.Bind(id);
        if (query.Step())
            profiles.push_back({id, query.Text(0)});
    }
    return profiles;
}

void SqliteStore::AddSession(const std::string& tokenHash, const std::string& player, std::int64_t expires)
{
    Lease db(*this);
    std::lock_guard writing(_writeMutex);
    Connection::Transaction transaction(*db, true);
    // Clears the player's expired sessions on the way. The test mirrors the one in SessionPlayer:
    // a session with expires 100 is found at 99, and at 100 is not found and may be deleted.
    db->Prepare("DELETE FROM sessions WHERE player = ? AND expires <= ?").Bind(player).Bind(NowSeconds()).Step();
    db->Prepare("INSERT INTO sessions (token_hash, player, expires) VALUES (?, ?, ?)")
        .Bind(tokenHash)
        .Bind(player)
        .Bind(expires)
        .Step();
    transaction.Commit();
}

std::optional<std::string> SqliteStore::SessionPlayer(const std::string& tokenHash, std::int64_t now)
{
    Lease db(*this);
    auto query = db->Prepare("SELECT player FROM sessions WHERE token_hash = ? AND expires > ?");
    query.Bind(tokenHash).Bind(now);
    if (!query.Step())
        return std::nullopt;
    return query.Text(0);
}

Store::Submission SqliteStore::Submit(const std::string& board, const std::string& player, std::int64_t score)
{
    Lease db(*this);
    std::lock_guard writing(_writeMutex);
    Connection::Transaction transaction(*db, true);
    std::optional<std::int64_t> before;
    {
        auto query = db->Prepare("SELECT score FROM scores WHERE board = ? AND player = ?");
        query.Bind(board).Bind(player);
        if (query.Step())
            before = query.Int(0);
    }
    // A score that is no better leaves through the rollback: with 500 stored, 400 and 500 both
    // return {500, false}, while 700 is written and returns {700, true}.
    if (before && *before >= score)
        return {*before, false};
    db->Prepare("INSERT INTO scores (board, player, score, updated) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, updated = excluded.updated")
        .Bind(board)
        .Bind(player)
        .Bind(score)
        .Bind(NowSeconds())
        .Step();
    // excluded.players is the delta, added to the stored count or starting a new row. Scores and
    // counters change in one transaction, or ranks would drift from the rows.
    for (const RankCounters::Change& change : RankCounters::Changes(before, score))
        db->Prepare("INSERT INTO score_counts (board, level, block, players) VALUES (?1, ?2, ?3, ?4) "
                    "ON CONFLICT (board, level, block) DO UPDATE SET players = players + excluded.players")
            .Bind(board)
            .Bind(change.level)
            .Bind(change.block)
            .Bind(change.delta)
            .Step();
    transaction.Commit();
    return {score, true};
}

std::vector<Store::Entry> SqliteStore::Top(const std::string& board, std::int64_t offset, int limit)
{
    Lease db(*this);
    // One read transaction gives the page and the rank counters the same snapshot, even if a score
    // is committed meanwhile.
    Connection::Transaction transaction(*db, false);
    std::vector<Entry> entries;
    auto query = db->Prepare(std::string(EntryColumns) +
                             "WHERE s.board = ? ORDER BY s.score DESC, s.player DESC LIMIT ? OFFSET ?");
    query.Bind(board).Bind(static_cast<std::int64_t>(limit)).Bind(offset);
    while (query.Step())
        entries.push_back({0, query.Text(0), query.Text(1), query.Int(2)});
    // A page past the top may begin inside a tie, so its first row asks the counters. With offset
    // 10, scores 90, 90, 80 and 9 players above 90, the ranks are 10, 10 and 10 + 2 + 1 = 13.
    Rank(entries, offset, [&](std::int64_t score) { return db->PlayersAbove(board, score) + 1; });
    return entries;
}

std::vector<Store::Entry> SqliteStore::Around(const std::string& board, const std::string& player, int radius)
{
    Lease db(*this);
    Connection::Transaction transaction(*db, false);
    std::int64_t score = 0;
    {
        auto query = db->Prepare("SELECT score FROM scores WHERE board = ? AND player = ?");
        query.Bind(board).Bind(player);
        if (!query.Step())
            return {};
        score = query.Int(0);
    }
    std::vector<Entry> above;
    {
        // Ascending order makes the limit keep the rows nearest the player, not the top of the
        // board. Comparing score and player as a pair orders ties by id, as Top does.
        auto query =
            db->Prepare(std::string(EntryColumns) +
                        "WHERE s.board = ?1 AND (s.score, s.player) > (?2, ?3) ORDER BY s.score, s.player LIMIT ?4");
        query.Bind(board).Bind(score).Bind(player).Bind(static_cast<std::int64_t>(radius));
        while (query.Step())
            above.push_back({0, query.Text(0), query.Text(1), query.Int(2)});
    }
    // Turns the rows round to best first. With radius 2 and the player fifth, rows 4 and 3 become
    // 3 and 4, and the next query adds 5, 6 and 7; its limit of radius + 1 makes room for the
    // player's own row.
    std::vector<Entry> entries(above.rbegin(), above.rend());
    {
        auto query = db->Prepare(
            std::string(EntryColumns) +
            "WHERE s.board = ?1 AND (s.score, s.player) <= (?2, ?3) ORDER BY s.score DESC, s.player DESC LIMIT ?4");
        query.Bind(board).Bind(score).Bind(player).Bind(static_cast<std::int64_t>(radius) + 1);
        while (query.Step())
            entries.push_back({0, query.Text(0), query.Text(1), query.Int(2)});
    }
    Rank(entries, std::nullopt, [&](std::int64_t value) { return db->PlayersAbove(board, value) + 1; });
    return entries;
}

std::optional<Store::Entry> SqliteStore::PlayerEntry(const std::string& board, const std::string& player)
{
    Lease db(*this);
    Connection::Transaction transaction(*db, false);
    auto query = db->Prepare(std::string(EntryColumns) + "WHERE s.board = ? AND s.player = ?");
    query.Bind(board).Bind(player);
    if (!query.Step())
        return std::nullopt;
    Entry entry{0, query.Text(0), query.Text(1), query.Int(2)};
    entry.rank = db->PlayersAbove(board, entry.score) + 1;
    return entry;
}

std::int64_t SqliteStore::PlayerCount(const std::string& board)
{
    Lease db(*this);
    // Relies on the counters holding each player exactly once at level 2; an empty board sums to 0
    // through COALESCE.
    auto query = db->Prepare("SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = ? AND level = 2");
    query.Bind(board);
    query.Step();
    return query.Int(0);
}

Store::SavedGame SqliteStore::ReadSave(const std::string& player, const std::string& name)
{
    Lease db(*this);
    auto query = db->Prepare("SELECT version, data FROM saves WHERE player = ? AND name = ?");
    query.Bind(player).Bind(name);
    // No row gives version 0 with empty data, and 0 is what WriteSave expects for a first write.
    if (!query.Step())
        return {};
    return {query.Int(0), query.Text(1)};
}

Store::SaveWrite SqliteStore::WriteSave(const std::string& player, const std::string& name,
                                        std::int64_t expectedVersion, const std::string& data)
{
    Lease db(*this);
    std::lock_guard writing(_writeMutex);
    Connection::Transaction transaction(*db, true);
    SavedGame current;
    {
        auto query = db->Prepare("SELECT version, data FROM saves WHERE player = ? AND name = ?");
        query.Bind(player).Bind(name);
        if (query.Step())
            current = {query.Int(0), query.Text(1)};
    }
    // Compared under the write lock, so of two writers that both read version 3, the first stores
    // 4 and the second gets false with version 4 and its data. Expecting 0 creates version 1, and
    // is refused once a save exists.
    if (current.version != expectedVersion)
        return {false, current};
    db->Prepare(
          "INSERT INTO saves (player, name, version, data, updated) VALUES (?1, ?2, ?3, ?4, ?5) "
          "ON CONFLICT (player, name) DO UPDATE SET version = excluded.version, data = excluded.data, updated = excluded.updated")
        .Bind(player)
        .Bind(name)
        .Bind(expectedVersion + 1)
        .BindBlob(data)
        .Bind(NowSeconds())
        .Step();
    transaction.Commit();
    return {true, {expectedVersion + 1, data}};
}
