/*
 * Talks to the game services over HTTP from one worker thread, so the game never waits for the
 * network. A public call queues work; Loop runs it in order, and the result goes back through
 * Deliver to be run by the next Update. The session, the account, the kept scores and the retry
 * time belong to the worker, while the signed-in state the game reads is changed in delivered
 * answers, which is why answers carry copies. Requests that need a session go through Call, which
 * repeats a request that got no answer and renews an ended session. Callbacks and login events run
 * on the thread that calls Update.
 */
#include "engine/platform/RemoteGameServices.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"

using nlohmann::json;

// The outcome of one request. The body is an object even after a failure, so callers can look up
// fields without first checking its type.
struct RemoteGameServices::Reply {
    int status = 0;  // the HTTP status; 0 when the server could not be reached
    json body = json::object();
    std::string error;  // empty on a 2xx answer
    bool Ok() const { return status >= 200 && status < 300; }
};

namespace {
// Gives two hex digits for each byte asked for, so RandomHex(16) is 32 characters long.
std::string RandomHex(int bytes)
{
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string text;
    for (int i = 0; i < bytes * 2; ++i)
        text += "0123456789abcdef"[digit(device)];
    return text;
}

// The services keep names of letters, digits, spaces and _-. only; anything else of the login name goes.
std::string DefaultName()
{
    // The limit of 20 counts kept characters, not those skipped. An unset USER, or one with
    // nothing to keep, gives "Player".
    const char* user = std::getenv("USER");
    std::string name;
    for (const char* c = user ? user : ""; *c && name.size() < 20; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_' || *c == '-' || *c == '.' || *c == ' ')
            name += *c;
    return name.empty() ? "Player" : name;
}

// Percent-encodes everything but the unreserved characters, so a name never changes a path's shape.
std::string Escape(const std::string& text)
{
    // Works byte by byte: "a b/c" becomes "a%20b%2Fc". The casts to unsigned char keep bytes above
    // 127 from giving a negative table index.
    std::string escaped;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += "0123456789ABCDEF"[static_cast<unsigned char>(c) >> 4];
            escaped += "0123456789ABCDEF"[static_cast<unsigned char>(c) & 15];
        }
    }
    return escaped;
}

std::string Path(const std::string& leaderboard) { return "/v1/leaderboards/" + Escape(leaderboard); }

// Reads the rows of an answer and skips malformed ones instead of failing the whole list. Types
// are checked before get, which would throw on a wrong one. A row without an integer rank gets
// rank 0.
std::vector<GameServices::Score> Scores(const json& body)
{
    std::vector<GameServices::Score> scores;
    const auto entries = body.find("entries");
    if (entries == body.end() || !entries->is_array())
        return scores;
    for (const json& entry : *entries)
        if (entry.is_object() && entry.value("player", json()).is_string() &&
            entry.value("score", json()).is_number_integer())
            scores.push_back(
                {entry["player"].get<std::string>(), entry["score"].get<std::int64_t>(),
                 static_cast<int>(entry.value("rank", json(0)).is_number_integer() ? entry["rank"].get<std::int64_t>()
                                                                                   : 0)});
    return scores;
}
}

RemoteGameServices::RemoteGameServices(Options options) : _options(std::move(options)), _folder(_options.folder)
{
    _client = std::make_unique<httplib::Client>(_options.url);
    // The client takes whole seconds and the remaining microseconds: 2500 ms becomes 2 and 500000.
    const auto seconds = [](std::chrono::milliseconds time) {
        return std::pair(time.count() / 1000, (time.count() % 1000) * 1000);
    };
    _client->set_connection_timeout(seconds(_options.connectTimeout).first, seconds(_options.connectTimeout).second);
    _client->set_read_timeout(seconds(_options.readTimeout).first, seconds(_options.readTimeout).second);
    _client->set_write_timeout(seconds(_options.readTimeout).first, seconds(_options.readTimeout).second);
    _client->set_keep_alive(true);
    _client->set_tcp_nodelay(true);
    if (!_options.caFile.empty())
        _client->set_ca_cert_path(_options.caFile.c_str());
    // Started last, because the worker uses the client as soon as there is work.
    _thread = std::thread([this] { Loop(); });
}

// Work still queued is dropped, as Loop checks _stopping before it takes the next item. The join
// is needed because the worker uses this object's members, and destroying a running std::thread
// ends the program.
RemoteGameServices::~RemoteGameServices()
{
    {
        // Set under the lock, so the worker can not miss it between checking its condition and
        // going to sleep.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // A request under way ends at once.
    _client->stop();
    _thread.join();
}

// Hands work to the worker. It may be called from a delivered answer, as Open does to write a
// settled conflict.
void RemoteGameServices::Queue(std::function<void()> work)
{
    {
        std::lock_guard lock(_mutex);
        _work.push_back(std::move(work));
    }
    _wake.notify_all();
}

// Wakes nobody, since Update looks for answers each time it is called. Both the worker and the
// game's side may call it.
void RemoteGameServices::Deliver(std::function<void()> answer)
{
    std::lock_guard lock(_mutex);
    _answers.push_back(std::move(answer));
}

void RemoteGameServices::Update()
{
    // The answers are taken out under the lock and run without it, so an answer may call Queue or
    // Deliver, which lock the same mutex, without a deadlock.
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(_mutex);
        if (_answers.empty())
            return;
        due.swap(_answers);
    }
    // Answers that arrive while these run wait for the next frame.
    for (auto& answer : due)
        answer();
}

// The worker's whole life: sleep until there is work, a retry is due or the object is being
// destroyed. Queued work goes before retries, so a busy queue puts them off.
void RemoteGameServices::Loop()
{
    for (;;) {
        std::function<void()> work;
        bool retry = false;
        {
            std::unique_lock lock(_mutex);
            // A retry is due when a sign-in or a kept score is waiting and the pause since the
            // last try is over.
            const auto due = [&] {
                return (_wantSignIn || !_pendingScores.empty()) && std::chrono::steady_clock::now() >= _nextTry;
            };
            while (!_stopping && _work.empty() && !due()) {
                // With something to retry the sleep ends at _nextTry at the latest; otherwise only
                // a notification ends it. The loop around it checks again after a spurious
                // wake-up.
                if (_wantSignIn || !_pendingScores.empty())
                    _wake.wait_until(lock, _nextTry);
                else
                    _wake.wait(lock);
            }
            if (_stopping)
                return;
            if (!_work.empty()) {
                work = std::move(_work.front());
                _work.pop_front();
            } else {
                retry = true;
            }
        }
        if (work) {
            // Runs without the lock, so the game can queue more and collect answers during a slow
            // request.
            work();
            continue;
        }
        if (retry && _wantSignIn) {
            std::string error;
            if (SignIn(error)) {
                _wantSignIn = false;
                // The id and name are copied here on the worker; the fields the game reads change
                // only when Update runs this.
                Deliver([this, id = _account, name = _userNameSeen] {
                    _userId = id;
                    _userName = name;
                    _signedIn = true;
                    Log::Info("Game services: signed in to " + _options.url + " again");
                    LoginSucceeded.Invoke();
                });
            }
        }
        // Kept scores need a session, so they wait while a background sign-in is still
        // outstanding.
        if (!_wantSignIn)
            ReportPending();
        // Moved on after success and failure alike. Were it left in the past, a failing retry
        // would be due again at once and the loop would run without a pause.
        _nextTry = std::chrono::steady_clock::now() + _options.retryEvery;
    }
}

// Makes a single request and turns each way it can fail into a Reply. Status 0 stands for no HTTP
// answer at all, a malformed services address included; Call and ReportScore rely on it to tell an
// unreachable server from a refusal.
RemoteGameServices::Reply RemoteGameServices::Send(const std::string& method, const std::string& path,
                                                   const std::string& body)
{
    Reply reply;
    if (!_client->is_valid()) {
        reply.error = "the services address " + _options.url + " is not http://HOST:PORT or https://HOST:PORT";
        return reply;
    }
    httplib::Headers headers;
    // The token is empty during sign-in, so that request carries no Authorization header.
    if (!_token.empty())
        headers.emplace("Authorization", "Bearer " + _token);
    httplib::Result result = method == "GET"   ? _client->Get(path.c_str(), headers)
                             : method == "PUT" ? _client->Put(path.c_str(), headers, body, "application/json")
                                               : _client->Post(path.c_str(), headers, body, "application/json");
    if (!result) {
        reply.error = "can not reach the services at " + _options.url + ": " + httplib::to_string(result.error());
        return reply;
    }
    reply.status = result->status;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and is
    // caught below.
    json parsed = json::parse(result->body, nullptr, false);
    const bool isObject = parsed.is_object();
    if (isObject)
        reply.body = std::move(parsed);
    if (!reply.Ok()) {
        // Prefers the server's own message and falls back to the bare status, so a failed reply
        // has an explanation even when its body is empty or not JSON.
        const auto error = reply.body.find("error");
        reply.error = error != reply.body.end() && error->is_string()
                          ? error->get<std::string>()
                          : "the services answered " + std::to_string(reply.status);
    } else if (!isObject) {
        // Changing the status makes Ok() false: a 200 whose body is "[]" is reported as 502, and
        // callers never take the empty object for a real answer.
        reply.status = 502;
        reply.error = "the services answered something that is not JSON";
    }
    return reply;
}

// Sends with the recovery steps the callers share. With signedIn set and no token it answers 401
// without using the network.
RemoteGameServices::Reply RemoteGameServices::Call(const std::string& method, const std::string& path,
                                                   const std::string& body, bool signedIn)
{
    if (signedIn && _token.empty()) {
        Reply reply;
        reply.status = 401;
        reply.error = "not signed in";
        return reply;
    }
    Reply reply = Send(method, path, body);
    // One more try when no answer came. The first try may still have reached the server, so a
    // write can arrive twice; CommitUpdate recognises that case.
    if (reply.status == 0)
        reply = Send(method, path, body);
    if (signedIn && reply.status == 401) {
        // The session ended on the server: sign in again once and repeat the request.
        std::string error;
        // SignIn replaces _token, so the repeated request carries the new session. If it fails,
        // the caller gets the 401.
        if (SignIn(error))
            reply = Send(method, path, body);
    }
    return reply;
}

// Opens a session with the account kept in the per-user folder, making that account on the first
// call. Runs on the worker only; on failure it fills error and leaves _account as it was.
bool RemoteGameServices::SignIn(std::string& error)
{
    if (!_folder.Exists(AccountFile)) {
        const json account = {{"account", RandomHex(16)}, {"secret", RandomHex(32)}, {"name", DefaultName()}};
        // An account that can not be stored is not used: the next start would make a different
        // one, and the player would lose the scores and saves tied to this one.
        if (!_folder.SaveAll(AccountFile, account)) {
            error = "can not keep the services account in " + _folder.PathOf(AccountFile).string();
            return false;
        }
    }
    // Read back from the file even when it was just made, so new and old accounts take the same
    // path.
    const std::optional<std::string> account = _folder.LoadString(AccountFile, "account");
    const std::optional<std::string> secret = _folder.LoadString(AccountFile, "secret");
    const std::string name = _folder.LoadString(AccountFile, "name").value_or(DefaultName());
    if (!account || !secret) {
        error = _folder.PathOf(AccountFile).string() + " holds no account and secret";
        return false;
    }
    // Cleared first so that Send leaves out the ended session. After a failed sign-in it stays
    // empty, and Call refuses requests that need a session.
    _token.clear();
    Reply reply = Send("POST", "/v1/signin", json{{"account", *account}, {"secret", *secret}, {"name", name}}.dump());
    if (reply.status == 0)
        reply = Send("POST", "/v1/signin", json{{"account", *account}, {"secret", *secret}, {"name", name}}.dump());
    if (!reply.Ok() || !reply.body.value("token", json()).is_string()) {
        error = reply.Ok() ? "the services sent no session" : reply.error;
        return false;
    }
    _token = reply.body["token"].get<std::string>();
    _account = *account;
    // The server's version of the name wins; the name that was sent is used when the answer has
    // none.
    _userNameSeen = reply.body.value("name", json(name)).is_string() ? reply.body["name"].get<std::string>() : name;
    return true;
}

// Sends the scores that ReportScore could not deliver, one for each leaderboard.
void RemoteGameServices::ReportPending()
{
    for (auto it = _pendingScores.begin(); it != _pendingScores.end();) {
        const Reply reply = Call("POST", Path(it->first) + "/scores", json{{"score", it->second}}.dump(), true);
        // Still no answer: this score and those after it stay for the next retry. With any status
        // the score is dropped, refused or not, so a refused one is not sent forever.
        if (reply.status == 0)
            return;
        if (!reply.Ok())
            Log::Error("Game services: a kept score was refused: " + reply.error);
        it = _pendingScores.erase(it);
    }
}

// Starts signing in; the outcome comes as LoginSucceeded or LoginFailed from a later Update. A
// second call during a sign-in is ignored, since the first one's event answers both.
void RemoteGameServices::Initialize()
{
    if (_signingIn)
        return;
    if (_signedIn) {
        // Goes through Deliver so that the event is raised from Update here too, not from inside
        // this call.
        Deliver([this] { LoginSucceeded.Invoke(); });
        return;
    }
    _signingIn = true;
    Queue([this] {
        std::string error;
        if (SignIn(error)) {
            Deliver([this, id = _account, name = _userNameSeen] {
                _signingIn = false;
                _userId = id;
                _userName = name;
                _signedIn = true;
                LoginSucceeded.Invoke();
            });
            return;
        }
        // Unreachable: keep trying in the background, so the services come back with the server.
        _wantSignIn = true;
        // The first background try waits a full interval, as one has just failed.
        _nextTry = std::chrono::steady_clock::now() + _options.retryEvery;
        // LoginFailed is not final: Loop may raise LoginSucceeded later, so listeners must accept
        // both in that order.
        Deliver([this, error] {
            _signingIn = false;
            Log::Error("Game services: sign-in failed: " + error);
            LoginFailed.Invoke();
        });
    });
}

void RemoteGameServices::LoadPlayerScore(const std::string& leaderboard, ScoreCallback callback)
{
    Queue([this, leaderboard, callback = std::move(callback)] {
        const Reply reply = Call("GET", Path(leaderboard) + "/players/" + Escape(_account), {}, true);
        std::optional<Score> score;
        if (reply.Ok() && reply.body.value("score", json()).is_number_integer())
            score = Score{_account, reply.body["score"].get<std::int64_t>(),
                          reply.body.value("rank", json(0)).is_number_integer() ? reply.body["rank"].get<int>() : 0};
        // A 404 means the player has no score on this board. The callback then gets an empty
        // optional, as after a failure, but nothing is logged.
        const bool failed = !reply.Ok() && reply.status != 404;
        Deliver([leaderboard, callback, score, failed, error = reply.error] {
            if (failed)
                Log::Error("Game services: loading the score failed: " + error);
            callback(leaderboard, score);
        });
    });
}

void RemoteGameServices::ReportScore(const std::string& leaderboard, std::int64_t score, ReportCallback callback)
{
    Queue([this, leaderboard, score, callback = std::move(callback)] {
        const Reply reply = Call("POST", Path(leaderboard) + "/scores", json{{"score", score}}.dump(), true);
        if (reply.status == 0) {
            // Kept for when the server answers again; a leaderboard keeps the best, so one value is enough.
            std::int64_t& pending = _pendingScores[leaderboard];
            // With 900 already kept, a new 700 leaves 900 to be sent.
            pending = std::max(pending, score);
            _nextTry = std::chrono::steady_clock::now() + _options.retryEvery;
        }
        // A kept score is still reported as failed; its later delivery by ReportPending does not
        // call back.
        Deliver([callback, ok = reply.Ok(), error = reply.error] {
            if (!ok)
                Log::Error("Game services: reporting the score failed: " + error);
            if (callback)
                callback(ok);
        });
    });
}

void RemoteGameServices::LoadScores(const std::string& leaderboard, ScoresCallback callback)
{
    Queue([this, leaderboard, callback = std::move(callback)] {
        // Needs a session, like the other reads. A failure gives the callback an empty list, which
        // only the log tells apart from an empty board.
        const Reply reply = Call("GET", Path(leaderboard) + "?limit=100", {}, true);
        Deliver([callback, scores = Scores(reply.body), ok = reply.Ok(), error = reply.error] {
            if (!ok)
                Log::Error("Game services: loading the scores failed: " + error);
            callback(ok ? scores : std::vector<Score>());
        });
    });
}

// Builds a page from up to three requests: the top rows, the player's own rank, and the rows
// around the player when the top does not reach that far. With top 10, around 2 and the player at
// rank 11, the top holds ranks 1 to 10, the server's neighbours are 9 to 13, and 11 to 13 are
// kept.
void RemoteGameServices::LoadScorePage(const std::string& leaderboard, int top, int around, ScorePageCallback callback)
{
    Queue([this, leaderboard, top, around, callback = std::move(callback)] {
        // The server's own bounds: at most 100 rows at the top and 25 on each side of the player.
        const int topRows = std::clamp(top, 0, 100);
        const int sideRows = std::clamp(around, 0, 25);
        ScorePage page;
        std::string error;
        if (topRows > 0) {
            const Reply reply = Call("GET", Path(leaderboard) + "?limit=" + std::to_string(topRows), {}, true);
            if (reply.Ok()) {
                page.top = Scores(reply.body);
                if (reply.body.value("players", json()).is_number_integer())
                    page.total = reply.body["players"].get<std::int64_t>();
            } else {
                error = reply.error;
            }
        }
        // The account is empty until a sign-in has succeeded; without one there is no player to
        // look up.
        if (error.empty() && !_account.empty()) {
            const Reply mine = Call("GET", Path(leaderboard) + "/players/" + Escape(_account), {}, true);
            if (mine.Ok() && mine.body.value("players", json()).is_number_integer())
                page.total = std::max(page.total, mine.body["players"].get<std::int64_t>());
            // Rank 0 stands for a player without a row, which is never greater than the top's
            // size, so the request for neighbours is skipped.
            const std::int64_t rank = mine.Ok() && mine.body.value("rank", json()).is_number_integer()
                                          ? mine.body["rank"].get<std::int64_t>()
                                          : 0;
            if (!mine.Ok() && mine.status != 404)
                error = mine.error;
            // Rows already in the top are not repeated around the player.
            if (error.empty() && rank > static_cast<std::int64_t>(page.top.size())) {
                const Reply near =
                    Call("GET", Path(leaderboard) + "/around?radius=" + std::to_string(sideRows), {}, true);
                if (near.Ok()) {
                    for (const Score& score : Scores(near.body))
                        if (score.rank > static_cast<int>(page.top.size()))
                            page.around.push_back(score);
                } else {
                    error = near.error;
                }
            }
        }
        // Keeps the total from being smaller than the rows shown when the server sends no player
        // count.
        page.total = std::max(page.total, static_cast<std::int64_t>(page.top.size() + page.around.size()));
        // An error in any of the requests empties the whole page, so the callback never gets half
        // of one.
        Deliver([callback, page = error.empty() ? page : ScorePage{}, error] {
            if (!error.empty())
                Log::Error("Game services: loading the scores failed: " + error);
            callback(page);
        });
    });
}

void RemoteGameServices::LoadScoresAroundPlayer(const std::string& leaderboard, int radius, ScoresCallback callback)
{
    Queue([this, leaderboard, radius, callback = std::move(callback)] {
        // Rows from the top of the board are kept here, while LoadScorePage leaves out those it
        // already shows.
        const Reply reply = Call("GET", Path(leaderboard) + "/around?radius=" + std::to_string(radius), {}, true);
        Deliver([callback, scores = Scores(reply.body), ok = reply.Ok(), error = reply.error] {
            if (!ok)
                Log::Error("Game services: loading the scores failed: " + error);
            callback(ok ? scores : std::vector<Score>());
        });
    });
}

// Looks up names in batches: 250 ids become requests for 100, 100 and 50. One failed batch ends
// the loop and the callback gets an empty list, not a partial one.
void RemoteGameServices::LoadUsers(const std::vector<std::string>& userIds, UsersCallback callback)
{
    Queue([this, userIds, callback = std::move(callback)] {
        std::vector<UserProfile> profiles;
        std::string error;
        // Call checks this too, but an empty id list sends no request and would otherwise hide the
        // missing session.
        if (_token.empty())
            error = "not signed in";
        // The server answers at most 100 ids at once.
        for (std::size_t start = 0; error.empty() && start < userIds.size(); start += 100) {
            std::string ids;
            for (std::size_t i = start; i < std::min(userIds.size(), start + 100); ++i)
                ids += (i > start ? "," : "") + Escape(userIds[i]);
            const Reply reply = Call("GET", "/v1/profiles?ids=" + ids, {}, true);
            if (!reply.Ok()) {
                error = reply.error;
                break;
            }
            const json& list = reply.body.value("profiles", json::array());
            // Collected by id so that the profiles follow the order of userIds, whatever order the
            // server uses. Ids without a profile are left out, and an id asked for twice appears
            // twice.
            std::map<std::string, std::string> names;
            for (const json& profile : list.is_array() ? list : json::array())
                if (profile.is_object() && profile.value("player", json()).is_string() &&
                    profile.value("name", json()).is_string())
                    names[profile["player"].get<std::string>()] = profile["name"].get<std::string>();
            for (std::size_t i = start; i < std::min(userIds.size(), start + 100); ++i)
                if (const auto found = names.find(userIds[i]); found != names.end())
                    profiles.push_back({userIds[i], found->second});
        }
        Deliver([callback, profiles, error] {
            if (!error.empty())
                Log::Error("Game services: loading the users failed: " + error);
            callback(error.empty() ? profiles : std::vector<UserProfile>());
        });
    });
}

void RemoteGameServices::ShowLeaderboardUI(const std::string& leaderboard)
{
    Log::Info("Game services: the leaderboard " + leaderboard + " is at " + _options.url + Path(leaderboard) +
              "?limit=100");
}

// One file for each saved game: "slot1" gives "services_conflict.slot1". It is touched only in
// delivered answers, so the worker never reads or writes it.
std::string RemoteGameServices::ConflictFile(const std::string& name) const { return "services_conflict." + name; }

// Fetches the current saved game and, for a manual open, settles a conflict kept by CommitUpdate.
// Without kept bytes the callback gets the server's version straight away; an error gives it an
// empty handle.
void RemoteGameServices::Open(const std::string& name, const ConflictResolver* resolver, OpenCallback callback)
{
    // Copied because the pointer leads to the caller's parameter, which is gone by the time the
    // queued work runs.
    std::optional<ConflictResolver> kept;
    if (resolver)
        kept = *resolver;
    Queue([this, name, kept = std::move(kept), callback = std::move(callback)] {
        const Reply reply = Call("GET", "/v1/saves/" + Escape(name), {}, true);
        std::optional<std::string> data;
        std::int64_t version = 0;
        std::string error = reply.error;
        if (reply.Ok()) {
            data = reply.body.value("data", json()).is_string() ? Base64::Decode(reply.body["data"].get<std::string>())
                                                                : std::nullopt;
            version = reply.body.value("version", json(0)).is_number_integer()
                          ? reply.body["version"].get<std::int64_t>()
                          : 0;
            if (!data)
                error = "the services sent a saved game that is not base64";
        }
        Deliver([this, name, kept, callback, version, base = data.value_or(""), error] {
            if (!error.empty()) {
                callback(SavedGame{}, error);
                return;
            }
            const SavedGame baseGame{name, static_cast<std::uint64_t>(version)};
            // Without a resolver the file is not looked at, so an automatic open leaves the
            // conflict for the next manual one.
            const std::optional<std::string> remote =
                kept && _folder.Exists(ConflictFile(name)) ? _folder.ReadBytes(ConflictFile(name)) : std::nullopt;
            if (!remote) {
                callback(baseGame, {});
                return;
            }
            // The kept bytes have no version on the server. One above the base only sets the two
            // handles apart: with base 7 the resolver sees 7 and 8.
            const SavedGame remoteGame{name, baseGame.version + 1};
            // The server already holds the base, so choosing it needs no write, only the removal
            // of the kept bytes.
            if ((*kept)(baseGame, base, remoteGame, *remote) == ConflictChoice::Base) {
                _folder.Delete(ConflictFile(name));
                callback(baseGame, {});
                return;
            }
            // Choosing the remote bytes writes them against the version that was just fetched, so
            // a write by another device in between is refused and not overwritten.
            Queue([this, name, version, data = *remote, callback] {
                const Reply written = Call("PUT", "/v1/saves/" + Escape(name),
                                           json{{"version", version}, {"data", Base64::Encode(data)}}.dump(), true);
                const std::int64_t now = written.body.value("version", json(0)).is_number_integer()
                                             ? written.body["version"].get<std::int64_t>()
                                             : 0;
                Deliver([this, name, callback, ok = written.Ok(), now, error = written.error] {
                    if (!ok) {
                        callback(SavedGame{}, "can not settle the conflict: " + error);
                        return;
                    }
                    // Deleted only once the server has the bytes; after a failed write the
                    // conflict is still there for the next manual open.
                    _folder.Delete(ConflictFile(name));
                    callback(SavedGame{name, static_cast<std::uint64_t>(now)}, {});
                });
            });
        });
    });
}

void RemoteGameServices::OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback)
{
    Open(name, nullptr, std::move(callback));
}

// The prefetch flag has no effect, because Open gets the version and the bytes in one request.
void RemoteGameServices::OpenWithManualConflictResolution(const std::string& name, bool, ConflictResolver resolver,
                                                          OpenCallback callback)
{
    Open(name, &resolver, std::move(callback));
}

// Returns the server's current bytes, which may be newer than the handle's version. The handle
// comes back unchanged, so a later commit through it is still checked against the version it was
// opened at.
void RemoteGameServices::ReadBinaryData(const SavedGame& game, ReadCallback callback)
{
    Queue([this, game, callback = std::move(callback)] {
        std::string error;
        std::optional<std::string> data;
        if (!game.IsOpen()) {
            error = "the saved game is not open";
        } else {
            const Reply reply = Call("GET", "/v1/saves/" + Escape(game.name), {}, true);
            error = reply.error;
            if (reply.Ok()) {
                data = reply.body.value("data", json()).is_string()
                           ? Base64::Decode(reply.body["data"].get<std::string>())
                           : std::nullopt;
                if (!data)
                    error = "the services sent a saved game that is not base64";
            }
        }
        Deliver([game, callback, data = data.value_or(""), error] {
            callback(game, error.empty() ? data : std::string(), error);
        });
    });
}

// Writes the bytes on condition that the server is still at the handle's version. Success gives
// the callback a new handle, which the next commit must use; the old one would conflict.
void RemoteGameServices::CommitUpdate(const SavedGame& game, const std::string& data, WriteCallback callback)
{
    Queue([this, game, data, callback = std::move(callback)] {
        if (!game.IsOpen()) {
            Deliver([game, callback] { callback(game, "the saved game is not open"); });
            return;
        }
        const Reply reply = Call("PUT", "/v1/saves/" + Escape(game.name),
                                 json{{"version", game.version}, {"data", Base64::Encode(data)}}.dump(), true);
        if (reply.Ok()) {
            const std::int64_t version = reply.body.value("version", json(0)).is_number_integer()
                                             ? reply.body["version"].get<std::int64_t>()
                                             : 0;
            Deliver([game, callback, version] {
                callback(SavedGame{game.name, static_cast<std::uint64_t>(version)}, {});
            });
            return;
        }
        // The server refused the version and sends its current copy along, which tells a repeated
        // write from a real conflict.
        if (reply.status == 409) {
            const json current = reply.body.value("current", json::object());
            const std::int64_t version =
                current.value("version", json(0)).is_number_integer() ? current["version"].get<std::int64_t>() : 0;
            const std::optional<std::string> stored = current.value("data", json()).is_string()
                                                          ? Base64::Decode(current["data"].get<std::string>())
                                                          : std::nullopt;
            // A repeated request whose first try was written: the stored copy is this one, one version on.
            if (stored && *stored == data && version == static_cast<std::int64_t>(game.version) + 1) {
                // With a handle at version 4, the first try was stored as 5 and its answer lost;
                // the repeat is refused, but the current copy is 5 with the same bytes, so this
                // counts as success.
                Deliver([game, callback, version] {
                    callback(SavedGame{game.name, static_cast<std::uint64_t>(version)}, {});
                });
                return;
            }
            // Another device wrote first: keep these bytes for the next manual open to weigh.
            Deliver([this, game, data, callback] {
                // A failed store gets its own message, because ConflictError tells the caller that
                // the bytes are kept for a manual open.
                if (!_folder.StoreBytes(ConflictFile(game.name), data)) {
                    callback(game, "can not keep the conflicting saved game in " +
                                       _folder.PathOf(ConflictFile(game.name)).string());
                    return;
                }
                callback(game, ConflictError);
            });
            return;
        }
        // After other failures, such as an unreachable server, the bytes are not kept here, so the
        // caller must hold on to them to try again.
        Deliver([game, callback, error = reply.error] { callback(game, error); });
    });
}

std::string RemoteGameServices::ChoiceName(ConflictChoice choice) const
{
    return choice == ConflictChoice::Base ? "base" : "remote";
}

void RemoteGameServices::RequestReview()
{
    Log::Info("Store review requested: the store's rating prompt would open now.");
}
