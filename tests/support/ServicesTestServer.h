#pragma once
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "services/ServicesServer.h"
#include "services/Store.h"
#include "tests/support/TempFolder.h"

// The database the services tests run on: a fresh SQLite file, or, when QUARRION_TEST_POSTGRES holds
// the address of a PostgreSQL server (postgresql://USER@HOST:PORT/DATABASE), a fresh database made on
// it and dropped at the end. CI runs the services tests both ways.
class TestDatabase {
public:
    TestDatabase() : _folder("services")
    {
        const char* postgres = std::getenv("QUARRION_TEST_POSTGRES");
        if (!postgres || !*postgres) {
            url = "sqlite:" + (_folder / "services.db").string();
            return;
        }
        static std::atomic<int> made{0};
        _server = postgres;
        _name = "quarrion_test_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
        pqxx::connection admin(_server);
        pqxx::nontransaction(admin).exec("CREATE DATABASE " + admin.quote_name(_name));
        const std::size_t slash = _server.rfind('/');
        url = _server.substr(0, slash + 1) + _name;
    }
    ~TestDatabase()
    {
        if (_name.empty())
            return;
        try {
            pqxx::connection admin(_server);
            pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + admin.quote_name(_name) + " WITH (FORCE)");
        } catch (const std::exception&) {
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    std::string url;
    const std::filesystem::path& Folder() const { return _folder.Path(); }

private:
    TempFolder _folder;
    std::string _server;
    std::string _name;
};

// A server on a free loopback port over a test database, with fast secret hashing and, unless a test
// sets them, no rate limits.
class ServicesTestServer {
public:
    static ServicesServer::Config QuickConfig()
    {
        ServicesServer::Config config;
        config.port = 0;
        config.threads = 8;
        config.hashIterations = 1000;
        config.requestsPerSecondPerAddress = 0;
        config.requestsPerSecondPerAccount = 0;
        config.signInsPerSecondPerAddress = 0;
        config.logRequests = false;
        config.keepAliveSeconds = 1;
        return config;
    }

    explicit ServicesTestServer(ServicesServer::Config config = QuickConfig())
        : store(Store::Open(database.url)), server(std::make_unique<ServicesServer>(*store, config))
    {
        started = server->Start();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server->Port()); }

    TestDatabase database;
    std::unique_ptr<Store> store;
    std::unique_ptr<ServicesServer> server;
    bool started = false;
};

// One HTTP answer: its status and its JSON body (null when it was not JSON).
struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string Error() const
    {
        return body.is_object() && body.contains("error") ? body["error"].get<std::string>() : "";
    }
};

// A plain HTTP client of the services, as a hostile or a well-behaved device would use them.
class ServicesClient {
public:
    explicit ServicesClient(const std::string& url) : _client(url) { _client.set_read_timeout(10, 0); }

    Answer Send(const std::string& method, const std::string& path, const std::string& body = {})
    {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        httplib::Result result = method == "GET"   ? _client.Get(path.c_str(), headers)
                                 : method == "PUT" ? _client.Put(path.c_str(), headers, body, "application/json")
                                                   : _client.Post(path.c_str(), headers, body, "application/json");
        if (!result)
            return {};
        return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
    }
    Answer Send(const std::string& method, const std::string& path, const nlohmann::json& body)
    {
        return Send(method, path, body.dump());
    }

    // Signs in (making the account the first time) and keeps the session.
    Answer SignIn(const std::string& account, const std::string& name = "Player",
                  const std::string& secret = DefaultSecret)
    {
        token.clear();
        Answer answer =
            Send("POST", "/v1/signin", nlohmann::json{{"account", account}, {"secret", secret}, {"name", name}});
        if (answer.status / 100 == 2)
            token = answer.body["token"].get<std::string>();
        return answer;
    }

    static constexpr const char* DefaultSecret = "s3cret-s3cret-s3cret-s3cret-s3cret-0";
    std::string token;

private:
    httplib::Client _client;
};
