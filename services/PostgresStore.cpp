/*
 * Runs each store operation as one PostgreSQL transaction. A public method hands Run a lambda; Run
 * borrows a connection, lets the lambda execute statements by name, commits and puts the
 * connection back in the pool, or turns a database error into another attempt or a StoreError.
 * Score writes change the score and its RankCounters rows together, and ranks are summed from
 * those rows through PlayersAbove instead of by counting scores. The constructor brings the schema
 * up to date before any other method can be called.
 */
#include "services/PostgresStore.h"

#include <chrono>

#include <pqxx/pqxx>

#include "services/RankCounters.h"

namespace {
// Each step of the schema, applied once and in order; a database remembers how far it has come.
const char* const Migrations[] = {
    R"(CREATE TABLE accounts (
         id TEXT PRIMARY KEY,
         secret_hash TEXT NOT NULL,
         name TEXT NOT NULL,
         created BIGINT NOT NULL);
       CREATE TABLE sessions (
         token_hash TEXT PRIMARY KEY,
         player TEXT NOT NULL REFERENCES accounts(id),
         expires BIGINT NOT NULL);
       CREATE INDEX sessions_player ON sessions (player);
       CREATE TABLE scores (
         board TEXT NOT NULL,
         player TEXT NOT NULL,
         score BIGINT NOT NULL,
         updated BIGINT NOT NULL,
         PRIMARY KEY (board, player));
       CREATE INDEX scores_rank ON scores (board, score, player);
       CREATE TABLE score_counts (
         board TEXT NOT NULL,
         level INTEGER NOT NULL,
         block BIGINT NOT NULL,
         players BIGINT NOT NULL,
         PRIMARY KEY (board, level, block));
       CREATE TABLE saves (
         player TEXT NOT NULL REFERENCES accounts(id),
         name TEXT NOT NULL,
         version BIGINT NOT NULL,
         data BYTEA NOT NULL,
         updated BIGINT NOT NULL,
         PRIMARY KEY (player, name));)",
};

// Every statement the store runs, prepared on each connection under its name.
const std::pair<const char*, const char*> Statements[] = {
    {"create_account",
     "INSERT INTO accounts (id, secret_hash, name, created) VALUES ($1, $2, $3, $4) ON CONFLICT (id) DO NOTHING"},
    {"find_account", "SELECT secret_hash, name FROM accounts WHERE id = $1"},
    {"set_name", "UPDATE accounts SET name = $1 WHERE id = $2"},
    {"profiles", "SELECT a.id, a.name FROM unnest($1::text[]) WITH ORDINALITY AS wanted(id, position) "
                 "JOIN accounts a ON a.id = wanted.id ORDER BY wanted.position"},
    {"drop_sessions", "DELETE FROM sessions WHERE player = $1 AND expires <= $2"},
    {"add_session", "INSERT INTO sessions (token_hash, player, expires) VALUES ($1, $2, $3)"},
    {"session", "SELECT player FROM sessions WHERE token_hash = $1 AND expires > $2"},
    {"score_for_update", "SELECT score FROM scores WHERE board = $1 AND player = $2 FOR UPDATE"},
    {"score", "SELECT score FROM scores WHERE board = $1 AND player = $2"},
    {"insert_score", "INSERT INTO scores (board, player, score, updated) VALUES ($1, $2, $3, $4)"},
    {"update_score", "UPDATE scores SET score = $3, updated = $4 WHERE board = $1 AND player = $2"},
    {"count", "INSERT INTO score_counts (board, level, block, players) VALUES ($1, $2, $3, $4) "
              "ON CONFLICT (board, level, block) DO UPDATE SET players = score_counts.players + excluded.players"},
    {"above",
     "SELECT (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = $1 AND level = 0 AND block > $2 AND block < $3)"
     " + (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = $1 AND level = 1 AND block > $4 AND block < $5)"
     " + (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = $1 AND level = 2 AND block > $6 AND block < $7)"},
    {"top", "SELECT s.player, COALESCE(a.name, ''), s.score FROM scores s LEFT JOIN accounts a ON a.id = s.player "
            "WHERE s.board = $1 ORDER BY s.score DESC, s.player DESC LIMIT $2 OFFSET $3"},
    {"above_player",
     "SELECT s.player, COALESCE(a.name, ''), s.score FROM scores s LEFT JOIN accounts a ON a.id = s.player "
     "WHERE s.board = $1 AND (s.score, s.player) > ($2, $3) ORDER BY s.score, s.player LIMIT $4"},
    {"from_player",
     "SELECT s.player, COALESCE(a.name, ''), s.score FROM scores s LEFT JOIN accounts a ON a.id = s.player "
     "WHERE s.board = $1 AND (s.score, s.player) <= ($2, $3) ORDER BY s.score DESC, s.player DESC LIMIT $4"},
    {"entry", "SELECT s.player, COALESCE(a.name, ''), s.score FROM scores s LEFT JOIN accounts a ON a.id = s.player "
              "WHERE s.board = $1 AND s.player = $2"},
    {"players", "SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = $1 AND level = 2"},
    {"read_save", "SELECT version, encode(data, 'hex') FROM saves WHERE player = $1 AND name = $2"},
    {"read_save_for_update",
     "SELECT version, encode(data, 'hex') FROM saves WHERE player = $1 AND name = $2 FOR UPDATE"},
    {"insert_save",
     "INSERT INTO saves (player, name, version, data, updated) VALUES ($1, $2, 1, decode($3, 'hex'), $4)"},
    {"update_save",
     "UPDATE saves SET version = $3, data = decode($4, 'hex'), updated = $5 WHERE player = $1 AND name = $2"},
};

// Writes two lower-case digits for each byte, the form decode(…, 'hex') takes in the save
// statements. The cast to unsigned char keeps bytes above 0x7f from giving a negative index: byte
// 0xAF becomes "af".
std::string Hex(const std::string& bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        text += Digits[static_cast<unsigned char>(c) >> 4];
        text += Digits[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

// Reverses Hex for what encode(…, 'hex') returns. It expects lower-case digits and does not check
// them: "af" gives 10 << 4 | 15 = 175. An odd last digit would be ignored.
std::string Unhex(const std::string& text)
{
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += static_cast<char>(value(text[i]) << 4 | value(text[i + 1]));
    return bytes;
}

// Expects rows of player, name and score in that order, as "top", "above_player", "from_player"
// and "entry" select them. The rank stays 0 until the caller fills it in. A score without an
// account still gives a row, with an empty name, because those statements use a left join.
std::vector<Store::Entry> Entries(const pqxx::result& rows)
{
    std::vector<Store::Entry> entries;
    for (const auto& row : rows)
        entries.push_back({0, row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::int64_t>()});
    return entries;
}

// Sums the players with a strictly higher score, so players with equal scores get the same result.
// The ranges must come in level order, 0 to 2, because the "above" statement ties each pair of
// bounds to a fixed level. It runs in the caller's transaction and therefore sees that
// transaction's own changes.
std::int64_t PlayersAbove(pqxx::transaction_base& work, const std::string& board, std::int64_t score)
{
    const std::vector<RankCounters::Range> ranges = RankCounters::Above(score);
    return work
        .exec_prepared1("above", board, ranges[0].low, ranges[0].high, ranges[1].low, ranges[1].high, ranges[2].low,
                        ranges[2].high)[0]
        .as<std::int64_t>();
}
}

// Defined here so that the header needs no libpqxx include.
class PostgresStore::Connection {
public:
    explicit Connection(const std::string& url) : connection(url)
    {
        for (const auto& [name, sql] : Statements)
            connection.prepare(name, sql);
    }
    pqxx::connection connection;
};

// Connects at once to migrate, so an unreachable database makes the constructor throw a
// StoreError.
PostgresStore::PostgresStore(std::string url) : _url(std::move(url)) { Migrate(); }

// Defaulted here and not in the header, because destroying the pool's unique_ptrs needs the
// complete Connection type.
PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore::Connection> PostgresStore::Borrow()
{
    {
        // The lock covers only the pool. Opening a connection happens after it is released, so a
        // slow connect does not hold up threads that could take an idle one. Nobody waits for a
        // connection to come back: an empty pool means a new one, and the pool can grow to the
        // highest number in use at once.
        std::lock_guard lock(_mutex);
        if (!_idle.empty()) {
            std::unique_ptr<Connection> connection = std::move(_idle.back());
            _idle.pop_back();
            return connection;
        }
    }
    try {
        return std::make_unique<Connection>(_url);
    } catch (const pqxx::broken_connection& error) {
        // The message names the server but never the password.
        throw StoreError(std::string("can not reach the database: ") + error.what());
    }
}

void PostgresStore::Return(std::unique_ptr<Connection> connection)
{
    std::lock_guard lock(_mutex);
    _idle.push_back(std::move(connection));
}

// Calls `work` with an open transaction and returns its result after the commit. A conflict starts
// over with a fresh transaction, so `work` may run up to three times and must not leave changes
// outside the database that a second run would repeat. It must also return a value, since the
// result is stored before the commit. An exception leaves the transaction uncommitted, which rolls
// it back.
template <typename Work>
auto PostgresStore::Run(Work work)
{
    for (int attempt = 1;; ++attempt) {
        // Declared outside the try block so that it outlives the transaction. In the handlers
        // below the transaction has already been rolled back, and the connection can go back to
        // the pool. A handler that does not call Return lets the connection close here.
        std::unique_ptr<Connection> connection = Borrow();
        try {
            pqxx::work transaction(connection->connection);
            auto result = work(transaction);
            transaction.commit();
            Return(std::move(connection));
            return result;
        } catch (const pqxx::broken_connection& error) {
            // The connection is dropped; a transaction whose commit may have gone through is not run again.
            throw StoreError(std::string("the database connection broke: ") + error.what());
        } catch (const pqxx::in_doubt_error& error) {
            // The commit may or may not have taken effect. Running the work again could apply it
            // twice, so the caller is told instead.
            throw StoreError(std::string("the database lost the commit's answer: ") + error.what());
        } catch (const pqxx::serialization_failure&) {
            // Attempts 1 and 2 fall out of the handler into the next turn of the loop; the third
            // gives up.
            Return(std::move(connection));
            if (attempt == 3)
                throw StoreError("the database kept meeting concurrent writes");
        } catch (const pqxx::deadlock_detected&) {
            Return(std::move(connection));
            if (attempt == 3)
                throw StoreError("the database kept meeting concurrent writes");
        } catch (const pqxx::unique_violation&) {
            // Two transactions can both find no row and both insert it. The loser lands here, and
            // its next attempt finds the winner's row and takes the update path.
            Return(std::move(connection));
            if (attempt == 3)
                throw StoreError("the database kept meeting concurrent writes");
        } catch (const pqxx::sql_error& error) {
            // The conflict types above derive from sql_error, so this handler has to stay after
            // them. Errors that another attempt would not cure end here, such as a save or session
            // for a player without an account, which breaks the foreign key.
            Return(std::move(connection));
            throw StoreError(std::string("postgresql: ") + error.what());
        }
    }
}

void PostgresStore::Migrate()
{
    Run([](pqxx::work& work) {
        // Servers started together migrate one after another.
        work.exec("SELECT pg_advisory_xact_lock(7311201)");
        work.exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied BIGINT NOT NULL)");
        // MAX over an empty table is null, so a new database reads as version 0.
        const std::int64_t done =
            work.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")[0].as<std::int64_t>();
        const std::int64_t known = static_cast<std::int64_t>(std::size(Migrations));
        // Throwing leaves the transaction uncommitted, and the newer schema stays untouched.
        if (done > known)
            throw StoreError("the database has schema version " + std::to_string(done) +
                             ", newer than this server knows (" + std::to_string(known) + ")");
        for (std::int64_t version = done + 1; version <= known; ++version) {
            // Version n is Migrations[n - 1]: a new database has done = 0 and starts with the
            // first entry. Each step and its record commit together, so a failed step leaves no
            // trace. Add new steps at the end; a change to an applied one never reaches databases
            // that have recorded it.
            work.exec(Migrations[version - 1]);
            work.exec_params("INSERT INTO schema_migrations (version, applied) VALUES ($1, $2)", version, NowSeconds());
        }
        // Run needs a value to hand back, even one that nobody reads.
        return 0;
    });
}

bool PostgresStore::CreateAccount(const Account& account)
{
    // A taken id makes the insert do nothing instead of raising unique_violation, so Run does not
    // try again: zero affected rows become false, and the existing account keeps its secret and
    // name.
    return Run([&](pqxx::work& work) {
        return work.exec_prepared("create_account", account.id, account.secretHash, account.name, NowSeconds())
                   .affected_rows() == 1;
    });
}

std::optional<Store::Account> PostgresStore::FindAccount(const std::string& id)
{
    return Run([&](pqxx::work& work) -> std::optional<Account> {
        const pqxx::result rows = work.exec_prepared("find_account", id);
        if (rows.empty())
            return std::nullopt;
        return Account{id, rows[0][0].as<std::string>(), rows[0][1].as<std::string>()};
    });
}

void PostgresStore::SetName(const std::string& id, const std::string& name)
{
    // The row count only gives Run a value to return. An unknown id changes no row and is not
    // reported.
    Run([&](pqxx::work& work) { return work.exec_prepared("set_name", name, id).affected_rows(); });
}

std::vector<Store::Profile> PostgresStore::Profiles(const std::vector<std::string>& ids)
{
    // The result follows the order of `ids`, because the statement sorts by each id's position in
    // the array. Unknown ids drop out in the join, so the result can be shorter than the request;
    // an id given twice comes back twice.
    return Run([&](pqxx::work& work) {
        std::vector<Profile> profiles;
        // The ids travel as one array value, each element quoted by the library.
        std::string array = "{";
        for (std::size_t i = 0; i < ids.size(); ++i) {
            array += i ? ",\"" : "\"";
            for (const char c : ids[i]) {
                // Inside a quoted array element a quote or backslash needs a backslash before it,
                // or it would end or alter the element: a"b is sent as {"a\"b"}. An empty list
                // gives {}, which matches nothing.
                if (c == '"' || c == '\\')
                    array += '\\';
                array += c;
            }
            array += '"';
        }
        array += "}";
        for (const auto& row : work.exec_prepared("profiles", array))
            profiles.push_back({row[0].as<std::string>(), row[1].as<std::string>()});
        return profiles;
    });
}

void PostgresStore::AddSession(const std::string& tokenHash, const std::string& player, std::int64_t expires)
{
    Run([&](pqxx::work& work) {
        // Clears this player's expired sessions on the way, so they do not pile up; those still
        // running stay, and a player can hold several.
        work.exec_prepared("drop_sessions", player, NowSeconds());
        return work.exec_prepared("add_session", tokenHash, player, expires).affected_rows();
    });
}

std::optional<std::string> PostgresStore::SessionPlayer(const std::string& tokenHash, std::int64_t now)
{
    return Run([&](pqxx::work& work) -> std::optional<std::string> {
        // The expiry must lie after `now`. A session that expires exactly at `now` is already
        // over, the same boundary AddSession uses when it deletes.
        const pqxx::result rows = work.exec_prepared("session", tokenHash, now);
        if (rows.empty())
            return std::nullopt;
        return rows[0][0].as<std::string>();
    });
}

Store::Submission PostgresStore::Submit(const std::string& board, const std::string& player, std::int64_t score)
{
    return Run([&](pqxx::work& work) -> Submission {
        // Locks the player's row until the commit, so two submissions cannot both work out counter
        // changes from the same old best. A first score has no row to lock; there the primary key
        // catches the clash and Run tries again.
        const pqxx::result rows = work.exec_prepared("score_for_update", board, player);
        std::optional<std::int64_t> before;
        if (!rows.empty())
            before = rows[0][0].as<std::int64_t>();
        // Only a strictly higher score is stored. An equal or lower one returns the standing best
        // and leaves the counters alone.
        if (before && *before >= score)
            return {*before, false};
        work.exec_prepared(before ? "update_score" : "insert_score", board, player, score, NowSeconds());
        // Must stay in the same transaction as the score row: if one were stored without the
        // other, every rank summed from the counters would be off.
        for (const RankCounters::Change& change : RankCounters::Changes(before, score))
            work.exec_prepared("count", board, change.level, change.block, change.delta);
        return {score, true};
    });
}

std::vector<Store::Entry> PostgresStore::Top(const std::string& board, std::int64_t offset, int limit)
{
    return Run([&](pqxx::work& work) {
        // The statement takes the limit before the offset, the reverse of this method's
        // parameters.
        std::vector<Entry> entries = Entries(work.exec_prepared("top", board, limit, offset));
        Rank(entries, offset, [&](std::int64_t score) { return PlayersAbove(work, board, score) + 1; });
        return entries;
    });
}

std::vector<Store::Entry> PostgresStore::Around(const std::string& board, const std::string& player, int radius)
{
    return Run([&](pqxx::work& work) -> std::vector<Entry> {
        const pqxx::result mine = work.exec_prepared("score", board, player);
        if (mine.empty())
            return {};
        const std::int64_t score = mine[0][0].as<std::int64_t>();
        // Comes back lowest first, so that the limit keeps the nearest players above and not the
        // board's leaders. The reverse copy below puts them highest first. Equal scores are
        // ordered by player id, as in "top".
        const std::vector<Entry> above = Entries(work.exec_prepared("above_player", board, score, player, radius));
        std::vector<Entry> entries(above.rbegin(), above.rend());
        // This query includes the player, hence the extra row: a radius of 2 gives up to two
        // above, the player and two below. Near either end of the board the list is shorter.
        for (Entry& entry : Entries(work.exec_prepared("from_player", board, score, player, radius + 1)))
            entries.push_back(std::move(entry));
        // The position on the board is unknown here, so no offset is passed, unlike in Top.
        Rank(entries, std::nullopt, [&](std::int64_t value) { return PlayersAbove(work, board, value) + 1; });
        return entries;
    });
}

std::optional<Store::Entry> PostgresStore::PlayerEntry(const std::string& board, const std::string& player)
{
    return Run([&](pqxx::work& work) -> std::optional<Entry> {
        std::vector<Entry> entries = Entries(work.exec_prepared("entry", board, player));
        if (entries.empty())
            return std::nullopt;
        entries[0].rank = PlayersAbove(work, board, entries[0].score) + 1;
        return entries[0];
    });
}

std::int64_t PostgresStore::PlayerCount(const std::string& board)
{
    // Each scored player is counted once at every level, so one level is enough; level 2 has the
    // fewest rows to add.
    return Run([&](pqxx::work& work) { return work.exec_prepared1("players", board)[0].as<std::int64_t>(); });
}

Store::SavedGame PostgresStore::ReadSave(const std::string& player, const std::string& name)
{
    return Run([&](pqxx::work& work) -> SavedGame {
        const pqxx::result rows = work.exec_prepared("read_save", player, name);
        if (rows.empty())
            return {};
        return {rows[0][0].as<std::int64_t>(), Unhex(rows[0][1].as<std::string>())};
    });
}

Store::SaveWrite PostgresStore::WriteSave(const std::string& player, const std::string& name,
                                          std::int64_t expectedVersion, const std::string& data)
{
    return Run([&](pqxx::work& work) -> SaveWrite {
        // Locks the save, so its version cannot change between the check and the write. Two first
        // writes have no row to lock: the second insert fails, and its next attempt compares
        // against the version the first one stored.
        const pqxx::result rows = work.exec_prepared("read_save_for_update", player, name);
        SavedGame current;
        if (!rows.empty())
            current = {rows[0][0].as<std::int64_t>(), Unhex(rows[0][1].as<std::string>())};
        // A missing save is compared as a default SavedGame. On a mismatch nothing is written, and
        // the caller gets the stored version and data to resolve the conflict with.
        if (current.version != expectedVersion)
            return {false, current};
        // The insert statement sets version 1 itself, while the update takes the next version as a
        // parameter.
        if (rows.empty())
            work.exec_prepared("insert_save", player, name, Hex(data), NowSeconds());
        else
            work.exec_prepared("update_save", player, name, expectedVersion + 1, Hex(data), NowSeconds());
        return {true, {expectedVersion + 1, data}};
    });
}
