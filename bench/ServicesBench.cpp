// quarrion-services under load, on SQLite and on PostgreSQL (a throw-away cluster on loopback):
//   1. 100 concurrent clients, each signed in, for 30 s: submit a score, read the saved game, write it
//      back over the version read; requests per second and p50/p99 latency of each kind.
//   2. Rank queries on a leaderboard of 10 million players made with SQL: top 100, a player's rank, the
//      rows around a player.
// QUARRION_BENCH_SECONDS and QUARRION_BENCH_PLAYERS shorten it; QUARRION_BENCH_POSTGRES=off skips
// PostgreSQL. Everything stays on 127.0.0.1 and in temporary folders.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <sqlite3.h>

#include "engine/core/Base64.h"
#include "services/ServicesServer.h"
#include "services/Store.h"

namespace {
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// An unset or empty variable gives the fallback. Other text goes through atol, so "5" gives 5 and
// text without leading digits gives 0.
long Setting(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atol(value) : fallback;
}

// Holds one duration per request, in milliseconds. It has no lock of its own: a client thread
// fills private instances and merges them under LoadTest's mutex.
struct Latencies {
    std::vector<double> milliseconds;
    void Add(Clock::duration time) { milliseconds.push_back(std::chrono::duration<double, std::milli>(time).count()); }
    // Sorts the samples in place, then picks by rank without interpolation. With 200 samples, 0.5
    // reads index 100 and 0.99 reads index 198. The clamp matters for q = 1, which would otherwise
    // index one past the end. No samples give 0.
    double Quantile(double q)
    {
        if (milliseconds.empty())
            return 0;
        std::sort(milliseconds.begin(), milliseconds.end());
        return milliseconds[std::min(milliseconds.size() - 1,
                                     static_cast<std::size_t>(q * static_cast<double>(milliseconds.size())))];
    }
};

// Builds the saved game as JSON text. Only the two scores vary, so the saves stay nearly the same
// size throughout the load.
std::string Record(int best, int total)
{
    return json{{"bestscore", best}, {"totalscore", total},  {"skins", {"voxel"}}, {"selectedskin", "voxel"},
                {"level", 0},        {"collectedblocks", 0}, {"version", "1.0"}}
        .dump();
}

// Starts a server on the given store inside this process and drives it from 100 client threads
// over loopback. Clients and server share the machine's processors, so the figures include the
// cost of both. kind labels the output and becomes part of the account names.
void LoadTest(Store& store, const char* kind, int seconds)
{
    ServicesServer::Config config;
    // Port 0 asks the system for a free port, so the URL can only be put together after Start,
    // from Port().
    config.port = 0;
    // Matches Clients below. Change both together, or the ratio of server threads to open
    // connections changes too.
    config.threads = 100;
    config.hashIterations = 1000;  // sign-in is not what is measured
    // A request turned away by a rate limit would not answer 200 and would be counted as failed,
    // so the three rates are set to 0 here.
    config.requestsPerSecondPerAddress = 0;
    config.requestsPerSecondPerAccount = 0;
    config.signInsPerSecondPerAddress = 0;
    config.logRequests = false;
    config.keepAliveSeconds = 5;
    ServicesServer server(store, config);
    if (!server.Start()) {
        std::cerr << server.Error() << "\n";
        std::exit(1);
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    constexpr int Clients = 100;
    // go holds the signed-in clients back so that they start together; stop ends their loops. Both
    // are atomic because the main thread sets them while the clients poll.
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    Latencies submit, read, write, all;
    std::atomic<long> failures{0};
    std::vector<std::thread> clients;
    // c is captured by value because the loop goes on changing it. The rest is captured by
    // reference, which holds up because all threads are joined before these locals go away.
    for (int c = 0; c < Clients; ++c)
        clients.emplace_back([&, c] {
            httplib::Client client(url);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            char account[40];
            // Each client gets an account of its own, such as load-sqlite-000007-0000, so no two
            // clients write the same save.
            std::snprintf(account, sizeof account, "load-%s-%06d-0000", kind, c);
            const json signin = {{"account", account},
                                 {"secret", "load-test-secret-load-test-secret-00"},
                                 {"name", "Load"}};
            // A burst of 100 connections overflows a small listen queue: a refused first try is tried again.
            auto answer = client.Post("/v1/signin", signin.dump(), "application/json");
            // Only a missing answer is retried; an HTTP error status ends the loop at once. The
            // pauses grow from 100 to 500 ms, 1.5 s in total.
            for (int attempt = 0; attempt < 5 && !answer; ++attempt) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100 * (attempt + 1)));
                answer = client.Post("/v1/signin", signin.dump(), "application/json");
            }
            // Integer division accepts any 2xx status. A client that fails here counts as one
            // failure and leaves, and the others carry on without it.
            if (!answer || answer->status / 100 != 2) {
                std::cerr << "sign-in failed: " << (answer ? answer->body : httplib::to_string(answer.error())) << "\n";
                ++failures;
                return;
            }
            const httplib::Headers headers = {
                {"Authorization", "Bearer " + json::parse(answer->body)["token"].get<std::string>()}};
            // Seeding with the client's number gives each client its own score sequence, repeated
            // on each run.
            std::mt19937 random(static_cast<unsigned>(c));
            // Private samples keep the lock out of the measured loop.
            Latencies mySubmit, myRead, myWrite;
            int total = 0;
            while (!go)
                std::this_thread::yield();
            // stop is looked at only between rounds, so a round already begun still sends its
            // remaining requests.
            while (!stop) {
                const int score = static_cast<int>(random() % 5000);
                total += score;
                auto begin = Clock::now();
                auto r = client.Post("/v1/leaderboards/Scores/scores", headers, json{{"score", score}}.dump(),
                                     "application/json");
                // The time is recorded before the answer is checked, so failed requests are in the
                // latencies too. The test for a missing answer comes first because r->status can't
                // be read without one.
                mySubmit.Add(Clock::now() - begin);
                failures += !r || r->status != 200;
                begin = Clock::now();
                r = client.Get("/v1/saves/quarrion_saved_game.json", headers);
                myRead.Add(Clock::now() - begin);
                failures += !r || r->status != 200;
                // Without the stored save there is no version to send back, so the round ends
                // without a write.
                if (!r || r->status != 200)
                    continue;
                const json stored = json::parse(r->body);
                // The clock starts before the body is built, so JSON and Base64 encoding count
                // towards the write time. The version sent is the one just read.
                begin = Clock::now();
                r = client.Put(
                    "/v1/saves/quarrion_saved_game.json", headers,
                    json{{"version", stored["version"]}, {"data", Base64::Encode(Record(score, total))}}.dump(),
                    "application/json");
                myWrite.Add(Clock::now() - begin);
                failures += !r || r->status != 200;
                // failures is shared by all clients and already includes this one, so transport
                // errors are printed only while the total is 1 or 2. That keeps a broken run from
                // flooding the output.
                if (!r && failures < 3)
                    std::cerr << httplib::to_string(r.error()) << "\n";
            }
            // Clients finish at about the same time, so merging needs the lock. Each sample goes
            // into its own kind and again into all, whose size is therefore the sum of the three.
            std::lock_guard lock(mutex);
            for (auto [mine, shared] :
                 {std::pair(&mySubmit, &submit), std::pair(&myRead, &read), std::pair(&myWrite, &write)}) {
                shared->milliseconds.insert(shared->milliseconds.end(), mine->milliseconds.begin(),
                                            mine->milliseconds.end());
                all.milliseconds.insert(all.milliseconds.end(), mine->milliseconds.begin(), mine->milliseconds.end());
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(3));  // every client signed in
    // Taken before go is set, so no request of the load falls outside the measured span.
    const auto began = Clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& client : clients)
        client.join();
    // Measured after the joins, because requests that finish after stop are counted as well. 60000
    // requests in 30.0 s print as 2000 requests/s.
    const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("%-10s load, %d clients, %.1f s: %zu requests, %.0f requests/s, %ld failed\n", kind, Clients, elapsed,
                all.milliseconds.size(), static_cast<double>(all.milliseconds.size()) / elapsed, failures.load());
    for (auto [name, latencies] : {std::pair("submit score", &submit), std::pair("read save", &read),
                                   std::pair("write save", &write), std::pair("all", &all)})
        std::printf("  %-13s %8zu   p50 %7.2f ms   p99 %7.2f ms\n", name, latencies->milliseconds.size(),
                    latencies->Quantile(0.5), latencies->Quantile(0.99));
}

// A leaderboard of `players` rows and its rank counts, written by the database itself.
void GenerateSqlite(const std::filesystem::path& file, long players)
{
    // Opens a second connection to a file whose tables the Store must already have made: the
    // script drops scores_rank without IF EXISTS and fails if the index isn't there.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const std::string n = std::to_string(players);
    const std::string sql =
        "PRAGMA synchronous = OFF; BEGIN; DROP INDEX scores_rank;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        n +
        ") "
        "INSERT INTO scores (board, player, score, updated) SELECT 'Scores', printf('gen-%016d', i), "
        "(abs(random()) % 3000) * (abs(random()) % 3000) / 3000 + (abs(random()) % 40), 0 FROM n;"
        "CREATE INDEX scores_rank ON scores (board, score, player);"
        "DELETE FROM score_counts WHERE board = 'Scores';"
        "INSERT INTO score_counts SELECT board, 0, score, COUNT(*) FROM scores GROUP BY board, score;"
        "INSERT INTO score_counts SELECT board, 1, block, SUM(players) FROM (SELECT board, block >> 8 AS block, players FROM score_counts WHERE level = 0) GROUP BY board, block;"
        "INSERT INTO score_counts SELECT board, 2, block, SUM(players) FROM (SELECT board, block >> 16 AS block, players FROM score_counts WHERE level = 0) GROUP BY board, block;"
        "COMMIT; ANALYZE;";
    char* error = nullptr;
    // Runs the statements in order and stops at the first that fails, which ends the whole
    // benchmark.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "sqlite: " << (error ? error : "?") << "\n";
        std::exit(1);
    }
    sqlite3_close(db);
}

// Fills the same tables with the same player names and score range as GenerateSqlite, in one
// transaction. As there, the schema must exist beforehand.
void GeneratePostgres(const std::string& url, long players)
{
    pqxx::connection connection(url);
    pqxx::work work(connection);
    work.exec("SET synchronous_commit = off");
    work.exec("DROP INDEX scores_rank");
    // lpad pads to 16 digits, so player 42 is gen-0000000000000042, the form RankQueries looks up.
    work.exec_params(
        "INSERT INTO scores (board, player, score, updated) SELECT 'Scores', 'gen-' || lpad(i::text, 16, '0'), "
        "floor(random() * 3000)::bigint * floor(random() * 3000)::bigint / 3000 + floor(random() * 40)::bigint, 0 "
        "FROM generate_series(1, $1) AS i",
        players);
    work.exec("CREATE INDEX scores_rank ON scores (board, score, player)");
    work.exec("DELETE FROM score_counts WHERE board = 'Scores'");
    work.exec("INSERT INTO score_counts SELECT board, 0, score, COUNT(*) FROM scores GROUP BY board, score");
    // Levels 1 and 2 are both summed from level 0, so they have to follow the insert of the exact
    // scores.
    work.exec(
        "INSERT INTO score_counts SELECT board, 1, block >> 8, SUM(players) FROM score_counts WHERE level = 0 GROUP BY board, block >> 8");
    work.exec(
        "INSERT INTO score_counts SELECT board, 2, block >> 16, SUM(players) FROM score_counts WHERE level = 0 GROUP BY board, block >> 16");
    work.commit();
    // PostgreSQL refuses VACUUM inside a transaction block, so it runs after the commit and
    // through a nontransaction.
    pqxx::nontransaction(connection).exec("VACUUM ANALYZE scores");
}

// Times 200 rounds of three queries, one after another from a single thread. The store must
// already hold the generated players.
void RankQueries(Store& store, const char* kind, long players, double generateSeconds)
{
    // A fixed seed picks the same sequence of players for both databases, as long as the player
    // count is the same.
    std::mt19937 random(3);
    Latencies top, rank, around;
    for (int i = 0; i < 200; ++i) {
        auto begin = Clock::now();
        const auto rows = store.Top("Scores", 0, 100);
        top.Add(Clock::now() - begin);
        char player[40];
        // The remainder is 0 to players - 1 and generated numbers start at 1, hence the added 1.
        // The name must keep the generators' 16-digit padding or the lookup finds nobody.
        std::snprintf(player, sizeof player, "gen-%016ld",
                      1 + static_cast<long>(random() % static_cast<unsigned long>(players)));
        begin = Clock::now();
        const auto entry = store.PlayerEntry("Scores", player);
        rank.Add(Clock::now() - begin);
        begin = Clock::now();
        const auto near = store.Around("Scores", player, 5);
        around.Add(Clock::now() - begin);
        // Quick empty answers would make the timings meaningless, so they end the run. The first
        // test also means that fewer than 100 players can't pass.
        if (rows.size() != 100 || !entry || near.empty()) {
            std::cerr << "the generated leaderboard answered nothing\n";
            std::exit(1);
        }
    }
    std::printf("%-10s ranks on %ld players (made in %.0f s):\n", kind, store.PlayerCount("Scores"), generateSeconds);
    for (auto [name, latencies] :
         {std::pair("top 100", &top), std::pair("player's rank", &rank), std::pair("around (5)", &around)})
        std::printf("  %-13s p50 %7.2f ms   p99 %7.2f ms\n", name, latencies->Quantile(0.5), latencies->Quantile(0.99));
}

// Returns what the command wrote to standard output. The exit status is dropped, so callers must
// judge by the text; a pipe that can't be opened gives an empty string.
std::string Run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        ::pclose(pipe);
    }
    // The script's answer is used as a connection URL, so the trailing newline has to go.
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}
}

int main()
{
    const int seconds = static_cast<int>(Setting("QUARRION_BENCH_SECONDS", 30));
    const long players = Setting("QUARRION_BENCH_PLAYERS", 10000000);
    // The process id keeps the folders of simultaneous runs apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrion-services-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        const std::string url = "sqlite:" + (folder / "load.db").string();
        auto store = Store::Open(url);
        LoadTest(*store, "sqlite", seconds);
    }
    {
        const std::filesystem::path file = folder / "ranks.db";
        // Opening the store comes first because GenerateSqlite needs its tables and index.
        auto store = Store::Open("sqlite:" + file.string());
        const auto began = Clock::now();
        GenerateSqlite(file, players);
        // The duration is worked out as an argument, before RankQueries starts, so it covers
        // generation only.
        RankQueries(*store, "sqlite", players, std::chrono::duration<double>(Clock::now() - began).count());
    }
    // The SQLite files go before the cluster is filled, so the two large leaderboards don't take
    // up disk space together.
    std::filesystem::remove_all(folder / "load.db");
    std::filesystem::remove_all(folder / "ranks.db");
    const char* postgres = std::getenv("QUARRION_BENCH_POSTGRES");
    // Only the exact value off skips this part; unset or any other value runs it.
    if (!(postgres && std::string(postgres) == "off")) {
        const std::string script = std::string(QUARRION_SOURCE_DIR) + "/scripts/throwaway-postgres.sh";
        const std::string cluster = (folder / "postgres").string();
        // The single quotes let the paths contain spaces.
        const std::string server = Run("bash '" + script + "' start '" + cluster + "'");
        // rfind with position 0 tests for a prefix. Any other output, empty included, is reported
        // as a failed start, and the SQLite results already printed stand.
        if (server.rfind("postgresql://", 0) != 0) {
            std::cerr << "no PostgreSQL cluster could be started: " << server << "\n";
        } else {
            try {
                {
                    // CREATE DATABASE can't run inside a transaction block, hence nontransaction.
                    // The inner scope closes this connection before the stores open.
                    pqxx::connection admin(server);
                    pqxx::nontransaction(admin).exec("CREATE DATABASE load");
                    pqxx::nontransaction(admin).exec("CREATE DATABASE ranks");
                }
                // Keeps everything up to and including the last slash, so appending load or ranks
                // replaces the database name.
                const std::string base = server.substr(0, server.rfind('/') + 1);
                {
                    auto store = Store::Open(base + "load");
                    LoadTest(*store, "postgresql", seconds);
                }
                // Declared inside the try block, so the store is closed before the cluster is
                // stopped, even when an exception is thrown.
                auto store = Store::Open(base + "ranks");
                const auto began = Clock::now();
                GeneratePostgres(base + "ranks", players);
                RankQueries(*store, "postgresql", players, std::chrono::duration<double>(Clock::now() - began).count());
            } catch (const std::exception& error) {
                // Catching here lets control reach the stop command below after a database error,
                // so the cluster isn't left running.
                std::cerr << "postgresql: " << error.what() << "\n";
            }
            Run("bash '" + script + "' stop '" + cluster + "'");
        }
    }
    // Comes after the stop, because the cluster's directory lies inside this folder.
    std::filesystem::remove_all(folder);
    return 0;
}
