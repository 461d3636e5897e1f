// quarrion-services run as a program: started on a free loopback port, killed with SIGKILL mid-traffic,
// started again on the same database.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/ServicesTestServer.h"

namespace {
// Owns one server running as a child process. The constructor starts it and waits until it has
// written its port to a file; the destructor stops it and collects its exit status. If no port
// arrives within 20 seconds, `port` stays 0, so check it before using Url.
class ServerProcess {
public:
    ServerProcess(const std::string& database, const std::filesystem::path& folder) : _portFile(folder / "port")
    {
        // Two servers in a row share the folder in the test below. A port file left by the first
        // would end the wait at once and give the second the old port.
        std::filesystem::remove(_portFile);
        _pid = ::fork();
        // The child either turns into the server or, if exec fails, leaves through _exit, so it
        // never runs on into the test. The rates of 0 switch the limits off, as the clients send
        // requests without pause.
        if (_pid == 0) {
            const std::string portFile = _portFile.string();
            ::execl(QUARRION_SERVICES_BINARY, QUARRION_SERVICES_BINARY, "--db", database.c_str(), "--port", "0",
                    "--port-file", portFile.c_str(), "--quiet", "--hash-iterations", "1000", "--rate-per-address", "0",
                    "--rate-per-account", "0", "--sign-ins-per-address", "0", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(_portFile) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(_portFile) >> port;
    }
    ~ServerProcess() { Kill(SIGTERM); }
    // Sends the signal and waits for the process to end, so on return it no longer runs. Later
    // calls do nothing, which lets a test kill the server itself and still have the destructor
    // run.
    void Kill(int signal)
    {
        // This guard matters: kill with a pid of -1 would signal every process the user is allowed
        // to signal.
        if (_pid <= 0)
            return;
        ::kill(_pid, signal);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int port = 0;

private:
    std::filesystem::path _portFile;
    pid_t _pid = -1;
};

// Makes an account id long enough for the server, which wants 16 to 64 characters: 3 gives
// "killed-3" and twelve zeros. Keep n to one digit, since 1 and 10 would be padded to the same id.
std::string Account(int n)
{
    std::string id = "killed-" + std::to_string(n);
    id.resize(20, '0');
    return id;
}
}

TEST(ServerProcessTest, SigkillLosesNoAcceptedScoreOrSave)
{
    TestDatabase database;
    constexpr int Clients = 6;
    std::mutex mutex;
    std::map<std::string, std::int64_t> accepted;  // each account's best that the server answered for
    std::map<std::string, std::int64_t> savedVersion;
    {
        // The inner block makes sure the first server is gone and its clients are joined before
        // the second one opens the same database.
        ServerProcess server(database.url, database.Folder());
        ASSERT_GT(server.port, 0);
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int c = 0; c < Clients; ++c)
            clients.emplace_back([&, c] {
                ServicesClient client(server.Url());
                // Any 2xx status will do, as a new account is answered with 201 and a known one
                // with 200.
                if (client.SignIn(Account(c)).status / 100 != 2)
                    return;
                std::int64_t version = 0;
                // The score grows by one each round, so a commit whose answer was lost can put the
                // stored best only one above the last answered one.
                for (std::int64_t score = 1; !stop; ++score) {
                    const Answer answer =
                        client.Send("POST", "/v1/leaderboards/Scores/scores", nlohmann::json{{"score", score}});
                    if (answer.status != 200)
                        break;
                    {
                        // All client threads write to the same two maps, so each write holds the
                        // mutex. It is not held during a request, so the clients do not wait for
                        // each other's answers.
                        std::lock_guard lock(mutex);
                        accepted[Account(c)] = answer.body["best"].get<std::int64_t>();
                    }
                    const Answer saved =
                        client.Send("PUT", "/v1/saves/game",
                                    nlohmann::json{{"version", version}, {"data", std::to_string(score) + "AAAA"}});
                    if (saved.status != 200)
                        break;
                    version = saved.body["version"].get<std::int64_t>();
                    std::lock_guard lock(mutex);
                    savedVersion[Account(c)] = version;
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // The kill comes before `stop`, so the clients are not told to finish first. SIGKILL can
        // not be caught, which leaves the server no chance to flush or close anything.
        server.Kill(SIGKILL);
        stop = true;
        for (std::thread& thread : clients)
            thread.join();
    }
    // Each client must have had at least one score answered; otherwise the loop below would pass
    // over its account unnoticed.
    ASSERT_EQ(accepted.size(), static_cast<std::size_t>(Clients));
    ServerProcess again(database.url, database.Folder());
    ASSERT_GT(again.port, 0);
    ServicesClient reader(again.Url());
    for (const auto& [account, best] : accepted) {
        // This client never signs in: reading a player's entry needs no session.
        const Answer entry = reader.Send("GET", "/v1/leaderboards/Scores/players/" + account);
        ASSERT_EQ(entry.status, 200) << account;
        // An answer is sent only after its commit, so the stored best is at least every answered one
        // (one more may have been committed just before the kill, its answer lost).
        EXPECT_GE(entry.body["score"].get<std::int64_t>(), best) << account;
        EXPECT_LE(entry.body["score"].get<std::int64_t>(), best + 1) << account;
        ServicesClient owner(again.Url());
        // The status is 200 and not 201, so the account itself outlived the kill and was not made
        // anew.
        ASSERT_EQ(owner.SignIn(account).status, 200);
        const std::int64_t version = owner.Send("GET", "/v1/saves/game").body["version"].get<std::int64_t>();
        // For an account without an answered save, operator[] gives 0, and the allowed versions
        // are then 0 and 1.
        EXPECT_GE(version, savedVersion[account]) << account;
        EXPECT_LE(version, savedVersion[account] + 1) << account;
    }
}
