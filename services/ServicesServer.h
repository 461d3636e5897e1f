#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "services/RateLimiter.h"
#include "services/SecretHash.h"
#include "services/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}

// The game's services over HTTP/1.1 with JSON bodies: sign-in, profiles, the leaderboards and the
// saved games (the README lists every path). Requests are served by a pool of threads; each answer that
// reports a change is sent only after the store has committed it. Every request is checked for its
// size and rate (per address, and per account once signed in) and its body for what it may hold;
// errors answer {"error": "what was wrong"} with a fitting status. The log names the method, the path,
// the status and the time taken, never a secret, a token or a body.
class ServicesServer {
public:
    struct Config {
        std::string host = "127.0.0.1";
        int port = 8470;          // 0: any free port
        std::string certificate;  // both given: HTTPS
        std::string privateKey;
        int threads = 16;
        double requestsPerSecondPerAddress = 50;
        double burstPerAddress = 100;
        double requestsPerSecondPerAccount = 10;
        double burstPerAccount = 40;
        double signInsPerSecondPerAddress = 0.5;
        double signInBurstPerAddress = 20;
        int hashIterations = SecretHash::DefaultIterations;
        std::size_t maxSaveBytes = 64 * 1024;
        std::int64_t sessionSeconds = 30 * 24 * 3600;
        // An idle kept-alive connection is closed after this; a stop waits for the open ones to close.
        int keepAliveSeconds = 5;
        bool logRequests = true;
    };
    static constexpr const char* RecordName = "quarrion_saved_game.json";

    ServicesServer(Store& store, Config config);
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Binds the address and serves on a thread of its own; false (with Error()) when it can not bind.
    bool Start();
    // Serves on the calling thread until Stop.
    bool Run();
    void Stop();
    int Port() const { return _port; }
    const std::string& Error() const { return _error; }

private:
    void Route();
    bool Bind();
    std::optional<std::string> SignedIn(const httplib::Request& request, httplib::Response& response);

    Store& _store;
    Config _config;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::string _error;
    RateLimiter _perAddress;
    RateLimiter _perAccount;
    RateLimiter _signIns;
    std::mutex _sessionsMutex;
    struct Session {
        std::string player;
        std::int64_t expires = 0;
    };
    std::unordered_map<std::string, Session> _sessions;  // by token hash: a cache of the store's
};
