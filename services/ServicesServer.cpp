/*
 * Serves accounts, leaderboards and saved games as JSON over HTTP or HTTPS, on top of a Store. The
 * constructor picks the server and registers the routes; Start or Run then binds and listens, and
 * Stop ends it. A request first spends a token of its address, then its handler checks the input
 * piece by piece before acting on it. Body, Text, Whole, Parameter and SignedIn return nothing
 * once they have written the error answer, so a handler that gets nothing just returns. Handlers
 * run on several threads and share the rate limiters and a session cache under its own mutex.
 */
#include "services/ServicesServer.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <regex>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "data/PlayerRecord.h"
#include "engine/core/Base64.h"
#include "services/PlayerName.h"

namespace {
using json = nlohmann::ordered_json;
using httplib::Request;
using httplib::Response;

// The boards that exist. KnownBoard turns other names away before the store is asked, so posting a
// score can not bring a new board into being.
constexpr const char* Leaderboards[] = {"Scores"};
constexpr int MaxLimit = 100;
// Like the other caps on query numbers, this one refuses a larger value with 400 and does not
// clamp it.
constexpr std::int64_t MaxOffset = 1000000;
constexpr int MaxRadius = 25;
constexpr std::size_t MaxProfiles = 100;

// Keys come out in the order they are written, as json is the ordered kind. Strings put into a
// body must be UTF-8: dump throws on others.
void Answer(Response& response, int status, const json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Fail(Response& response, int status, const std::string& error) { Answer(response, status, {{"error", error}}); }

// The body as a JSON object, or an answer that says why not.
std::optional<json> Body(const Request& request, Response& response)
{
    // The last argument turns exceptions off: bad JSON gives a discarded value and so a 400 here,
    // where a throw would end as a 500 in the exception handler.
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded()) {
        Fail(response, 400, "the body is not JSON");
        return std::nullopt;
    }
    if (!body.is_object()) {
        Fail(response, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

// A missing key and a value of another type get the same answer. An empty string passes, so
// callers check length and characters themselves.
std::optional<std::string> Text(const json& body, const char* key, Response& response)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        Fail(response, 400, std::string("\"") + key + "\" must be a string");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// A whole number in [low, high], or an answer that says what is wrong with it.
std::optional<std::int64_t> Whole(const json& body, const char* key, std::int64_t low, std::int64_t high,
                                  Response& response)
{
    const auto it = body.find(key);
    const std::string name = std::string("\"") + key + "\"";
    if (it == body.end()) {
        Fail(response, 400, name + " is missing");
        return std::nullopt;
    }
    // Judged by how the number is written: 5.0 is parsed as floating point and refused, though its
    // value is whole.
    if (!it->is_number_integer()) {
        Fail(response, 400, name + " must be a whole number");
        return std::nullopt;
    }
    // Must come before the signed read below. A value above the signed 64-bit range would wrap
    // there: 18446744073709551615 would read as -1 and be compared as that.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        Fail(response, 400, name + " must lie in " + std::to_string(low) + " … " + std::to_string(high));
        return std::nullopt;
    }
    const std::int64_t value = it->get<std::int64_t>();
    if (value < low || value > high) {
        Fail(response, 400, name + " must lie in " + std::to_string(low) + " … " + std::to_string(high));
        return std::nullopt;
    }
    return value;
}

// A query parameter that is a whole number in [low, high], or its default when absent.
std::optional<std::int64_t> Parameter(const Request& request, const char* key, std::int64_t fallback, std::int64_t low,
                                      std::int64_t high, Response& response)
{
    if (!request.has_param(key))
        return fallback;
    const std::string text = request.get_param_value(key);
    const std::string range = std::to_string(low) + " … " + std::to_string(high);
    // Twelve digits at most always fit 64 bits, so stoll can not throw. A minus sign is refused
    // here as a character that is no digit, and a parameter that is present but empty is an error,
    // not the default.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) {
        Fail(response, 400, std::string(key) + " must be a whole number in " + range);
        return std::nullopt;
    }
    const std::int64_t value = std::stoll(text);
    if (value < low || value > high) {
        Fail(response, 400, std::string(key) + " must lie in " + range);
        return std::nullopt;
    }
    return value;
}

// Both lengths are inclusive and count bytes. Characters outside ASCII fail, since the sets passed
// in hold none.
bool Matches(const std::string& text, std::size_t least, std::size_t most, const char* allowed)
{
    return text.size() >= least && text.size() <= most && text.find_first_not_of(allowed) == std::string::npos;
}

constexpr const char* AccountCharacters = "abcdefghijklmnopqrstuvwxyz0123456789-";
constexpr const char* SaveNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-";

bool KnownBoard(const std::string& board, Response& response)
{
    for (const char* known : Leaderboards)
        if (board == known)
            return true;
    // The name is cut so that a long path is not sent back whole. The route patterns let only
    // ASCII letters, digits and _ into it, so the cut can not split a character and upset dump.
    Fail(response, 404, "no leaderboard is named " + board.substr(0, 64));
    return false;
}

json EntryJson(const Store::Entry& entry)
{
    return {{"rank", entry.rank}, {"player", entry.player}, {"name", entry.name}, {"score", entry.score}};
}

json Entries(const std::vector<Store::Entry>& entries)
{
    json list = json::array();
    for (const Store::Entry& entry : entries)
        list.push_back(EntryJson(entry));
    // The double braces matter: a braced list of pairs that start with a string becomes an object,
    // here one with the single key "entries". With no entries it still holds an empty array, not
    // null.
    return {{"entries", std::move(list)}};
}

// The key for both limits by address is the peer of the connection. No forwarding header is read,
// so clients that come through one proxy share their buckets.
std::string Address(const Request& request) { return request.remote_addr; }
}

// The limiters read _config and not config, which has been moved from by then. The store is held
// by reference and must outlive the server.
ServicesServer::ServicesServer(Store& store, Config config)
    : _store(store), _config(std::move(config)),
      _perAddress(_config.requestsPerSecondPerAddress, _config.burstPerAddress),
      _perAccount(_config.requestsPerSecondPerAccount, _config.burstPerAccount),
      _signIns(_config.signInsPerSecondPerAddress, _config.signInBurstPerAddress)
{
    // Either file alone is enough to choose HTTPS. A lone certificate or key then fails in Bind
    // and does not fall back to plain HTTP unnoticed.
    if (!_config.certificate.empty() || !_config.privateKey.empty())
        _server = std::make_unique<httplib::SSLServer>(_config.certificate.c_str(), _config.privateKey.c_str());
    else
        _server = std::make_unique<httplib::Server>();
    Route();
}

// Destroying a std::thread that is still joinable would end the program, so the thread from Start
// is joined first.
ServicesServer::~ServicesServer() { Stop(); }

// Must succeed before listening starts. On failure _error holds the reason; on success _port holds
// the port really bound, which differs from the configured one when that is 0.
bool ServicesServer::Bind()
{
    if (!_server->is_valid()) {
        _error = "the certificate or its key can not be read";
        return false;
    }
    if (_config.port == 0)
        _port = _server->bind_to_any_port(_config.host);
    else
        _port = _server->bind_to_port(_config.host, _config.port) ? _config.port : -1;
    // Both ways of binding report failure as -1 here, so one test covers them.
    if (_port <= 0) {
        _error = "can not listen on " + _config.host + ":" + std::to_string(_config.port);
        return false;
    }
    return true;
}

// Returns once the server is accepting requests on its own thread, so the caller may use the port,
// or call Stop, at once.
bool ServicesServer::Start()
{
    if (!Bind())
        return false;
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // A stop before the thread is serving would be missed by it.
    while (!_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Serves on the calling thread and returns only when the server stops, so Stop has to come from
// another thread. A failed Bind gives false without listening.
bool ServicesServer::Run() { return Bind() && _server->listen_after_bind(); }

void ServicesServer::Stop()
{
    // The order matters: the listening thread ends only after stop, so joining first would wait
    // forever. A second call finds nothing to join, which lets the destructor follow an explicit
    // Stop.
    _server->stop();
    if (_thread.joinable())
        _thread.join();
}

// Gives the player behind the request's session token, or writes a 401 or 429 and gives nothing.
// It tries the cache in memory first and the store second. The account's token is spent only after
// the session is known, so requests with bad tokens do not use up a player's allowance.
std::optional<std::string> ServicesServer::SignedIn(const Request& request, Response& response)
{
    const std::string header = request.get_header_value("Authorization");
    constexpr const char* Bearer = "Bearer ";
    if (header.rfind(Bearer, 0) != 0) {
        Fail(response, 401, "sign in first: this needs an Authorization: Bearer header");
        return std::nullopt;
    }
    const std::string token = header.substr(7);
    // The shape NewToken makes: 32 bytes as 64 lower-case hex digits. Anything else is refused
    // before hashing or a trip to the store.
    if (!Matches(token, 64, 64, "0123456789abcdef")) {
        Fail(response, 401, "the session token is malformed");
        return std::nullopt;
    }
    const std::string tokenHash = SecretHash::TokenHash(token);
    const std::int64_t now = Store::NowSeconds();
    std::optional<std::string> player;
    {
        // The lock covers only the lookup and is released before the store is asked, so a slow
        // database does not hold up requests with cached sessions. Two requests may miss together;
        // both then ask the store and write the same entry.
        std::lock_guard lock(_sessionsMutex);
        const auto it = _sessions.find(tokenHash);
        if (it != _sessions.end() && it->second.expires > now)
            player = it->second.player;
    }
    if (!player) {
        player = _store.SessionPlayer(tokenHash, now);
        if (!player) {
            Fail(response, 401, "the session is unknown or has expired: sign in again");
            return std::nullopt;
        }
        std::lock_guard lock(_sessionsMutex);
        // Entries are not removed one by one, so the whole cache is dropped when it passes 100000.
        // Nobody is signed out by that: the next request of each session asks the store again.
        if (_sessions.size() > 100000)
            _sessions.clear();
        // The time kept here is the cache entry's own. For 300 seconds the session is answered
        // from memory, then the store is asked again, so a change to the session there can go
        // unnoticed for that long.
        _sessions[tokenHash] = {*player, now + 300};
    }
    if (!_perAccount.Allow(*player)) {
        response.set_header("Retry-After", std::to_string(static_cast<long>(_perAccount.RetryAfter(*player))));
        Fail(response, 429, "too many requests from this account: slow down");
        return std::nullopt;
    }
    return player;
}

void ServicesServer::Route()
{
    httplib::Server& server = *_server;
    const int threads = std::max(1, _config.threads);
    // Called when listening starts, after Route has returned, so the count is captured by value.
    // httplib takes ownership of the pool and deletes it.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Base64 makes a saved game a third larger; the rest of a body is small.
    server.set_payload_max_length(_config.maxSaveBytes * 4 / 3 + 4096);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_timeout(_config.keepAliveSeconds);
    server.set_keep_alive_max_count(1000);
    // Answers are small: sent at once, not held back for more bytes to join them.
    server.set_tcp_nodelay(true);

    if (_config.logRequests)
        server.set_logger([](const Request& request, const Response& response) {
            // The path only: secrets and tokens travel in bodies and headers, which are never written.
            std::fprintf(stderr, "%s %s %s %d\n", request.remote_addr.c_str(), request.method.c_str(),
                         request.path.c_str(), response.status);
        });

    // Runs ahead of every route, health checks and unknown paths included. Handled ends the
    // request with the 429 already written; Unhandled lets routing go on.
    server.set_pre_routing_handler([this](const Request& request, Response& response) {
        if (!_perAddress.Allow(Address(request))) {
            response.set_header("Retry-After",
                                std::to_string(static_cast<long>(_perAddress.RetryAfter(Address(request)))));
            Fail(response, 429, "too many requests from this address: slow down");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Catches what handlers throw. The details go to stderr, whatever logRequests says, and the
    // client gets only a general text. StoreError has its own branch so that a database failure is
    // a 503, which invites another try, and not a 500.
    server.set_exception_handler([](const Request&, Response& response, std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const StoreError& error) {
            std::fprintf(stderr, "the store failed: %s\n", error.what());
            Fail(response, 503, "the database failed; try again later");
        } catch (const std::exception& error) {
            std::fprintf(stderr, "a request failed: %s\n", error.what());
            Fail(response, 500, "the server failed");
        } catch (...) {
            Fail(response, 500, "the server failed");
        }
    });
    server.set_error_handler([](const Request&, Response& response) {
        // httplib calls this for error statuses set by handlers too. A body means Fail or Answer
        // has already spoken and must be left alone; only httplib's own bare errors get a JSON
        // text here.
        if (!response.body.empty())
            return;
        if (response.status == 413)
            Fail(response, 413, "the body is too large");
        else if (response.status == 404)
            Fail(response, 404, "no such path: see the README for the service's paths");
        else
            Fail(response, response.status, "the request was refused");
    });

    server.Get("/v1/health", [this](const Request&, Response& response) {
        Answer(response, 200, {{"status", "ok"}, {"store", _store.Kind()}});
    });

    // Signs a device in, making its account if there is none. It spends a token from the sign-in
    // bucket on top of the general one for the address, before the body is even parsed, so failed
    // tries count as well and the slow hashing below is held back.
    server.Post("/v1/signin", [this](const Request& request, Response& response) {
        if (!_signIns.Allow(Address(request))) {
            response.set_header("Retry-After",
                                std::to_string(static_cast<long>(_signIns.RetryAfter(Address(request)))));
            Fail(response, 429, "too many sign-ins from this address: slow down");
            return;
        }
        const std::optional<json> body = Body(request, response);
        if (!body)
            return;
        const std::optional<std::string> account = Text(*body, "account", response);
        if (!account)
            return;
        const std::optional<std::string> secret = Text(*body, "secret", response);
        if (!secret)
            return;
        if (!Matches(*account, 16, 64, AccountCharacters))
            return Fail(response, 400, "\"account\" must be 16 to 64 characters of a-z, 0-9 and -");
        // Space is refused too, as the range starts at 0x21. Bytes from 0x80 up fail on either
        // kind of char: negative if signed, above 0x7e if not.
        if (secret->size() < 32 || secret->size() > 256 ||
            std::any_of(secret->begin(), secret->end(), [](char c) { return c < 0x21 || c > 0x7e; }))
            return Fail(response, 400, "\"secret\" must be 32 to 256 printable ASCII characters");
        // The name counts only when the account is made now; an existing account keeps its stored
        // one, which the answer returns. A name that can not be cleaned stops the sign-in in both
        // cases.
        std::string name = "Player";
        if (body->contains("name")) {
            const std::optional<std::string> text = Text(*body, "name", response);
            if (!text)
                return;
            const PlayerName::Result cleaned = PlayerName::Clean(*text);
            if (!cleaned.error.empty())
                return Fail(response, 400, cleaned.error);
            name = cleaned.name;
        }
        std::optional<Store::Account> known = _store.FindAccount(*account);
        bool created = false;
        if (!known) {
            // The first sign-in of a device makes its account.
            Store::Account fresh{*account, SecretHash::Hash(*secret, _config.hashIterations), name};
            created = _store.CreateAccount(fresh);
            // If CreateAccount returns false, for instance because another request made the
            // account in between, the stored account is read instead. The secret is then checked
            // against that one, as for any existing account.
            known = created ? std::optional(fresh) : _store.FindAccount(*account);
        }
        // An account made just now needs no check, as its hash came from this very secret; that
        // saves a second slow derivation.
        if (!known || (!created && !SecretHash::Verify(*secret, known->secretHash)))
            return Fail(response, 401, "the secret does not match this account");
        const std::string token = SecretHash::NewToken();
        const std::int64_t expires = Store::NowSeconds() + _config.sessionSeconds;
        // The store gets only the hash. The token itself leaves in this one answer and can not be
        // read back later.
        _store.AddSession(SecretHash::TokenHash(token), *account, expires);
        Answer(response, created ? 201 : 200,
               {{"token", token},
                {"player", *account},
                {"name", known->name},
                {"expires", expires},
                {"created", created}});
    });

    server.Get("/v1/profile", [this](const Request& request, Response& response) {
        const std::optional<std::string> player = SignedIn(request, response);
        if (!player)
            return;
        const std::optional<Store::Account> account = _store.FindAccount(*player);
        if (!account)
            return Fail(response, 404, "the account is gone");
        Answer(response, 200, {{"player", *player}, {"name", account->name}});
    });

    server.Put("/v1/profile", [this](const Request& request, Response& response) {
        const std::optional<std::string> player = SignedIn(request, response);
        if (!player)
            return;
        const std::optional<json> body = Body(request, response);
        if (!body)
            return;
        const std::optional<std::string> text = Text(*body, "name", response);
        if (!text)
            return;
        const PlayerName::Result cleaned = PlayerName::Clean(*text);
        if (!cleaned.error.empty())
            return Fail(response, 400, cleaned.error);
        _store.SetName(*player, cleaned.name);
        // Sends back the cleaned name, which may differ from the text sent, so the client can show
        // what was stored.
        Answer(response, 200, {{"player", *player}, {"name", cleaned.name}});
    });

    server.Get("/v1/profiles", [this](const Request& request, Response& response) {
        const std::string list = request.get_param_value("ids");
        std::vector<std::string> ids;
        std::size_t start = 0;
        // "a,b" gives two ids. "a," gives "a" and an empty one, because start may equal the size,
        // and the empty id is refused below. An empty or absent list gives no ids and an empty
        // answer.
        while (!list.empty() && start <= list.size()) {
            const std::size_t end = std::min(list.find(',', start), list.size());
            ids.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        if (ids.size() > MaxProfiles)
            return Fail(response, 400, "at most " + std::to_string(MaxProfiles) + " ids at once");
        for (const std::string& id : ids)
            if (!Matches(id, 16, 64, AccountCharacters))
                return Fail(response, 400, "ids must be player ids separated by commas");
        json profiles = json::array();
        for (const Store::Profile& profile : _store.Profiles(ids))
            profiles.push_back({{"player", profile.player}, {"name", profile.name}});
        Answer(response, 200, {{"profiles", std::move(profiles)}});
    });

    // httplib matches a pattern against the whole path, and this one lets no slash into the name,
    // so it does not swallow the longer leaderboard paths below.
    server.Get(R"(/v1/leaderboards/([A-Za-z0-9_]+))", [this](const Request& request, Response& response) {
        const std::string board = request.matches[1];
        if (!KnownBoard(board, response))
            return;
        const std::optional<std::int64_t> limit = Parameter(request, "limit", 10, 1, MaxLimit, response);
        if (!limit)
            return;
        const std::optional<std::int64_t> offset = Parameter(request, "offset", 0, 0, MaxOffset, response);
        if (!offset)
            return;
        Answer(response, 200, Entries(_store.Top(board, *offset, static_cast<int>(*limit))));
    });

    server.Post(R"(/v1/leaderboards/([A-Za-z0-9_]+)/scores)", [this](const Request& request, Response& response) {
        const std::string board = request.matches[1];
        const std::optional<std::string> player = SignedIn(request, response);
        if (!player || !KnownBoard(board, response))
            return;
        const std::optional<json> body = Body(request, response);
        if (!body)
            return;
        // A game's score counts shards and can not be negative or leave the game's 32-bit counter.
        const std::optional<std::int64_t> score =
            Whole(*body, "score", 0, std::numeric_limits<std::int32_t>::max(), response);
        if (!score)
            return;
        const Store::Submission submission = _store.Submit(board, *player, *score);
        // Read after Submit, so the rank takes the new score into account. It is 0 if the player
        // has no entry.
        const std::optional<Store::Entry> entry = _store.PlayerEntry(board, *player);
        Answer(response, 200,
               {{"best", submission.best}, {"improved", submission.improved}, {"rank", entry ? entry->rank : 0}});
    });

    server.Get(R"(/v1/leaderboards/([A-Za-z0-9_]+)/around)", [this](const Request& request, Response& response) {
        const std::string board = request.matches[1];
        if (!KnownBoard(board, response))
            return;
        std::string player = request.get_param_value("player");
        // Without a player the question is about the caller, who must then be signed in. Naming a
        // player needs no session, and the limit by account does not apply.
        if (player.empty()) {
            const std::optional<std::string> me = SignedIn(request, response);
            if (!me)
                return;
            player = *me;
        } else if (!Matches(player, 16, 64, AccountCharacters)) {
            return Fail(response, 400, "player must be a player id");
        }
        const std::optional<std::int64_t> radius = Parameter(request, "radius", 5, 0, MaxRadius, response);
        if (!radius)
            return;
        Answer(response, 200, Entries(_store.Around(board, player, static_cast<int>(*radius))));
    });

    server.Get(R"(/v1/leaderboards/([A-Za-z0-9_]+)/players/([a-z0-9-]+))",
               [this](const Request& request, Response& response) {
                   const std::string board = request.matches[1];
                   const std::string player = request.matches[2];
                   if (!KnownBoard(board, response))
                       return;
                   if (!Matches(player, 16, 64, AccountCharacters))
                       return Fail(response, 400, "that is not a player id");
                   const std::optional<Store::Entry> entry = _store.PlayerEntry(board, player);
                   if (!entry)
                       return Fail(response, 404, "the player has no score on " + board);
                   json body = EntryJson(*entry);
                   // The entry's object is extended with the size of the board, so a client can
                   // show a rank as a share of all players.
                   body["players"] = _store.PlayerCount(board);
                   Answer(response, 200, body);
               });

    // Shared by the two routes for saved games and captured by copy, since the handlers outlive
    // this call. "." and ".." are made of allowed characters and so have to be refused by name.
    const auto saveName = [](const std::string& name, Response& response) {
        if (!Matches(name, 1, 64, SaveNameCharacters) || name == "." || name == "..") {
            Fail(response, 400, "a saved game's name is 1 to 64 characters of A-Z, a-z, 0-9 and _.-");
            return false;
        }
        return true;
    };

    server.Get(R"(/v1/saves/([^/]+))", [this, saveName](const Request& request, Response& response) {
        const std::string name = request.matches[1];
        const std::optional<std::string> player = SignedIn(request, response);
        if (!player || !saveName(name, response))
            return;
        // Read under the signed-in player's id, so a client reaches only its own saved games.
        // There is no 404 branch: whatever ReadSave returns is answered with 200.
        const Store::SavedGame saved = _store.ReadSave(*player, name);
        Answer(response, 200, {{"name", name}, {"version", saved.version}, {"data", Base64::Encode(saved.data)}});
    });

    server.Put(R"(/v1/saves/([^/]+))", [this, saveName](const Request& request, Response& response) {
        const std::string name = request.matches[1];
        const std::optional<std::string> player = SignedIn(request, response);
        if (!player || !saveName(name, response))
            return;
        const std::optional<json> body = Body(request, response);
        if (!body)
            return;
        // The top value is left out so that a version one higher still fits 64 bits.
        const std::optional<std::int64_t> version =
            Whole(*body, "version", 0, std::numeric_limits<std::int64_t>::max() - 1, response);
        if (!version)
            return;
        const std::optional<std::string> text = Text(*body, "data", response);
        if (!text)
            return;
        const std::optional<std::string> data = Base64::Decode(*text);
        if (!data)
            return Fail(response, 400, "\"data\" must be base64");
        // Checked again on the decoded bytes, because the limit on the whole body has 4096 bytes
        // to spare, which could hold some 3000 bytes of data too many.
        if (data->size() > _config.maxSaveBytes)
            return Fail(response, 413,
                        "the saved game holds " + std::to_string(data->size()) + " bytes; at most " +
                            std::to_string(_config.maxSaveBytes) + " are kept");
        // The save with this name must parse as a player record, and the check comes before the
        // write, so a broken one can not replace a good copy. Saves with other names are stored as
        // they come.
        if (name == RecordName) {
            const PlayerRecord::ReadResult record = PlayerRecord::Read(*data, 0);
            if (!record.Sound())
                return Fail(response, 422, "the saved game is not a player record: " + record.Describe());
        }
        // The version sent is the one the device believes is current. If it sends 3 and the store
        // is at 5, nothing is written and the 409 below carries version 5 with its data, next to
        // the device's own 3.
        const Store::SaveWrite written = _store.WriteSave(*player, name, *version, *data);
        if (!written.written) {
            // Both copies go back, so the device can weigh them and write the one it keeps.
            return Answer(
                response, 409,
                {{"error", "conflict: the saved game is at version " + std::to_string(written.current.version) +
                               ", not " + std::to_string(*version)},
                 {"name", name},
                 {"current", {{"version", written.current.version}, {"data", Base64::Encode(written.current.data)}}},
                 {"yours", {{"version", *version}, {"data", *text}}}});
        }
        // The new version, which the device must send with its next write.
        Answer(response, 200, {{"name", name}, {"version", written.current.version}});
    });
}
