/*
 * Runs the game services' HTTP server inside the test process and talks to it as two players,
 * checking statuses, exact error texts and JSON bodies. Requests go through the clients, while the
 * server's store is read directly to see what was really kept. SignIn comes before requests that
 * need an account, since it gives the client its session. Later fixtures pass in another
 * configuration to test rate limits, and the last test serves over TLS.
 */
#include "services/ServicesServer.h"

#include <gtest/gtest.h>

#include "data/PlayerRecord.h"
#include "engine/core/Base64.h"
#include "engine/platform/RemoteGameServices.h"
#include "tests/support/ServicesTestServer.h"

#include <thread>

namespace {
using nlohmann::json;

constexpr const char* Ann = "ann-0000-0000-0001";
constexpr const char* Bob = "bob-0000-0000-0002";

// Gives the JSON text of a player record, which the server asks for in the save named
// quarrion_saved_game.json; the other save names used here take any bytes.
std::string RecordBytes(int best, int total)
{
    PlayerRecord record;
    record.bestScore = best;
    record.totalScore = total;
    return record.ToJson().dump();
}

// Each test gets a server of its own and two clients for it. Keep `server` declared before the
// clients: members are built in the order of declaration, and both clients take its Url.
class ServicesServerTest : public ::testing::Test {
protected:
    // The default argument lets plain tests use the quick configuration, while a derived fixture
    // hands in its own.
    explicit ServicesServerTest(ServicesServer::Config config = ServicesTestServer::QuickConfig())
        : server(config), ann(server.Url()), bob(server.Url())
    {
    }
    ServicesTestServer server;
    ServicesClient ann;
    ServicesClient bob;
};
}

TEST_F(ServicesServerTest, SignInMakesTheAccountThenChecksItsSecret)
{
    ASSERT_TRUE(server.started);
    // The first sign-in with an unknown id creates the account and answers 201; later ones with
    // the right secret answer 200.
    const Answer first = ann.SignIn(Ann, "Ann");
    EXPECT_EQ(first.status, 201);
    EXPECT_EQ(first.body["player"], Ann);
    EXPECT_EQ(first.body["name"], "Ann");
    EXPECT_EQ(first.body["token"].get<std::string>().size(), 64u);
    // The secret is kept only as a slow salted hash.
    const std::string stored = server.store->FindAccount(Ann)->secretHash;
    EXPECT_EQ(stored.find(ServicesClient::DefaultSecret), std::string::npos);
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u);

    EXPECT_EQ(ann.SignIn(Ann, "Ann").status, 200);
    // A wrong secret gets 401, and the name sent with it must not replace the stored one, as the
    // last check shows.
    const Answer wrong = bob.SignIn(Ann, "Mallory", "not-the-secret-not-the-secret-not-0");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.Error(), "the secret does not match this account");
    EXPECT_EQ(server.store->FindAccount(Ann)->name, "Ann");
}

TEST_F(ServicesServerTest, BadRequestsSayWhatWasWrong)
{
    // Without a session the paths that need one would answer 401 before looking at the body.
    ann.SignIn(Ann);
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        int status;
        // Empty means that the row has no exact text; the loop then checks only how the error
        // begins.
        std::string error;
    };
    const std::string scores = "/v1/leaderboards/Scores/scores";
    // The score rows stand just outside the range: 2147483648 is one above the highest, and
    // 18446744073709551615, the largest unsigned 64-bit number, must be refused and not wrap
    // round. The highest version is one below the signed 64-bit maximum, so adding 1 to it still
    // fits. The record with a best score of -5 is valid JSON in valid base64, so it passes those
    // checks and gets 422 for its content.
    const Case cases[] = {
        {"POST", "/v1/signin", "{\"account\": \"short\", \"secret\": \"" + std::string(40, 'x') + "\"}", 400,
         "\"account\" must be 16 to 64 characters of a-z, 0-9 and -"},
        {"POST", "/v1/signin", "{\"account\": \"" + std::string(20, 'a') + "\", \"secret\": \"short\"}", 400,
         "\"secret\" must be 32 to 256 printable ASCII characters"},
        {"POST", "/v1/signin", "[1, 2]", 400, "the body is not a JSON object"},
        {"POST", scores, "{\"score\": -1}", 400, "\"score\" must lie in 0 … 2147483647"},
        {"POST", scores, "{\"score\": 2147483648}", 400, "\"score\" must lie in 0 … 2147483647"},
        {"POST", scores, "{\"score\": 18446744073709551615}", 400, "\"score\" must lie in 0 … 2147483647"},
        {"POST", scores, "{\"score\": 12.5}", 400, "\"score\" must be a whole number"},
        {"POST", scores, "{\"score\": \"12\"}", 400, "\"score\" must be a whole number"},
        {"POST", scores, "{}", 400, "\"score\" is missing"},
        {"POST", scores, "{\"score\": 1", 400, "the body is not JSON"},
        {"POST", "/v1/leaderboards/Coins/scores", "{\"score\": 1}", 404, "no leaderboard is named Coins"},
        {"GET", "/v1/leaderboards/Scores?limit=0", "", 400, "limit must lie in 1 … 100"},
        {"GET", "/v1/leaderboards/Scores?limit=101", "", 400, "limit must lie in 1 … 100"},
        {"GET", "/v1/leaderboards/Scores?limit=ten", "", 400, "limit must be a whole number in 1 … 100"},
        {"GET", "/v1/leaderboards/Scores/around?radius=26", "", 400, "radius must lie in 0 … 25"},
        {"PUT", "/v1/profile", "{\"name\": \"<script>\"}", 400,
         "the name may hold only letters, digits, spaces and _-. (character 1 is not one)"},
        {"PUT", "/v1/profile", "{\"name\": \"   \"}", 400, "the name is empty"},
        {"PUT", "/v1/saves/game", "{\"version\": 0, \"data\": \"!!\"}", 400, "\"data\" must be base64"},
        {"PUT", "/v1/saves/game", "{\"version\": -1, \"data\": \"\"}", 400,
         "\"version\" must lie in 0 … 9223372036854775806"},
        {"PUT", "/v1/saves/..", "{\"version\": 0, \"data\": \"\"}", 400,
         "a saved game's name is 1 to 64 characters of A-Z, a-z, 0-9 and _.-"},
        {"PUT", "/v1/saves/quarrion_saved_game.json",
         "{\"version\": 0, \"data\": \"" + Base64::Encode("{\"bestscore\": -5}") + "\"}", 422, ""},
        {"GET", "/v1/nothing", "", 404, "no such path: see the README for the service's paths"},
    };
    for (const Case& c : cases) {
        const Answer answer = ann.Send(c.method, c.path, c.body);
        EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path << " " << c.body;
        if (!c.error.empty())
            EXPECT_EQ(answer.Error(), c.error) << c.method << " " << c.path << " " << c.body;
        else
            EXPECT_EQ(answer.Error().rfind("the saved game is not a player record: ", 0), 0u) << answer.Error();
    }
    // None of the refused scores left an entry behind.
    EXPECT_FALSE(server.store->PlayerEntry("Scores", Ann));
}

TEST_F(ServicesServerTest, OnlySignedInAccountsScoreAndWriteTheirOwnSaves)
{
    const Answer unsigned_ = bob.Send("POST", "/v1/leaderboards/Scores/scores", json{{"score", 10}});
    EXPECT_EQ(unsigned_.status, 401);
    // This token has the right length but belongs to no session, so it is the lookup that fails.
    bob.token = std::string(64, 'a');
    EXPECT_EQ(bob.Send("POST", "/v1/leaderboards/Scores/scores", json{{"score", 10}}).Error(),
              "the session is unknown or has expired: sign in again");
    EXPECT_FALSE(server.store->PlayerEntry("Scores", Bob));

    ann.SignIn(Ann);
    bob.SignIn(Bob);
    // Ann's save now stands at version 1, the number Bob tries below.
    ASSERT_EQ(ann.Send("PUT", "/v1/saves/game", json{{"version", 0}, {"data", Base64::Encode("ann's")}}).status, 200);
    // Bob's requests reach Bob's saved games only, whatever names they use.
    EXPECT_EQ(bob.Send("GET", "/v1/saves/game").body["version"], 0);
    // Version 1 would fit Ann's save, but Bob has none yet and so stands at 0, which makes this a
    // conflict.
    EXPECT_EQ(bob.Send("PUT", "/v1/saves/game", json{{"version", 1}, {"data", Base64::Encode("bob's")}}).status, 409);
    EXPECT_EQ(bob.Send("PUT", "/v1/saves/game", json{{"version", 0}, {"data", Base64::Encode("bob's")}}).status, 200);
    // The store holds the decoded bytes; base64 is used only in the requests and answers.
    EXPECT_EQ(server.store->ReadSave(Ann, "game").data, "ann's");
    EXPECT_EQ(ann.Send("GET", "/v1/saves/game").body["data"], Base64::Encode("ann's"));
}

TEST_F(ServicesServerTest, TheLeaderboardAnswersInItsFixedShape)
{
    ann.SignIn(Ann, "Ann");
    bob.SignIn(Bob, "Bob");
    EXPECT_EQ(ann.Send("POST", "/v1/leaderboards/Scores/scores", json{{"score", 30}}).body,
              (json{{"best", 30}, {"improved", true}, {"rank", 1}}));
    // Bob's 50 beats Ann's 30, so he takes rank 1 and she moves down to 2.
    EXPECT_EQ(bob.Send("POST", "/v1/leaderboards/Scores/scores", json{{"score", 50}}).body["rank"], 1);
    // A lower score is accepted with 200 but does not replace the best: 30 stays, and `improved`
    // is false.
    EXPECT_EQ(ann.Send("POST", "/v1/leaderboards/Scores/scores", json{{"score", 20}}).body,
              (json{{"best", 30}, {"improved", false}, {"rank", 2}}));
    // The body is compared as text, because the order of the keys is part of the shape and parsed
    // JSON would not show it. This client sends no token, so the top list is open to anyone.
    httplib::Client raw(server.Url());
    const httplib::Result top = raw.Get("/v1/leaderboards/Scores?limit=10");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->body, R"({"entries":[{"rank":1,"player":"bob-0000-0000-0002","name":"Bob","score":50},)"
                         R"({"rank":2,"player":"ann-0000-0000-0001","name":"Ann","score":30}]})");
    EXPECT_EQ(ann.Send("GET", "/v1/leaderboards/Scores?limit=1").body["entries"].size(), 1u);
    const Answer mine = ann.Send("GET", std::string("/v1/leaderboards/Scores/players/") + Ann);
    // `players` is the size of the whole board, not of the answer.
    EXPECT_EQ(mine.body, (json{{"rank", 2}, {"player", Ann}, {"name", "Ann"}, {"score", 30}, {"players", 2}}));
    // A radius of 1 could give three entries, the player and one on each side, but the board holds
    // only two.
    EXPECT_EQ(bob.Send("GET", "/v1/leaderboards/Scores/around?radius=1").body["entries"].size(), 2u);
    // The profiles come back in the order of the ids asked for: Bob first, though Ann signed in
    // first.
    EXPECT_EQ(ann.Send("GET", std::string("/v1/profiles?ids=") + Bob + "," + Ann).body,
              (json{{"profiles", {{{"player", Bob}, {"name", "Bob"}}, {{"player", Ann}, {"name", "Ann"}}}}}));
}

TEST_F(ServicesServerTest, NamesAreCutAndSavedGamesCapped)
{
    // Refused outright: a comma is not in the names' character set.
    EXPECT_EQ(ann.SignIn(Ann, "A name of forty characters, much too long").status, 400);
    // The name is checked before the account is made, so a refused sign-in leaves nothing behind.
    EXPECT_FALSE(server.store->FindAccount(Ann));
    // The same name without its comma is allowed and is cut to its first 15 characters, "A name of
    // forty", plus "...".
    EXPECT_EQ(ann.SignIn(Ann, "A name of forty characters much too long").body["name"], "A name of forty...");
    // The cut counts characters, not bytes: "Светлана Иванов" is 15 characters but 29 bytes in
    // UTF-8.
    EXPECT_EQ(ann.Send("PUT", "/v1/profile", json{{"name", "Светлана Ивановна Кузнецова"}}).body["name"],
              "Светлана Иванов...");
    EXPECT_EQ(server.store->FindAccount(Ann)->name, "Светлана Иванов...");
    EXPECT_EQ(ann.Send("GET", "/v1/profile").body["name"], "Светлана Иванов...");

    // One byte over the limit of 64 * 1024 = 65536.
    const std::string big(64 * 1024 + 1, 'x');
    const Answer tooBig = ann.Send("PUT", "/v1/saves/game", json{{"version", 0}, {"data", Base64::Encode(big)}});
    EXPECT_EQ(tooBig.status, 413);
    EXPECT_EQ(tooBig.Error(), "the saved game holds 65537 bytes; at most 65536 are kept");
    // Here the request body itself is too large. It is not JSON either, so 413 instead of 400
    // shows that the size is checked first.
    const Answer huge = ann.Send("PUT", "/v1/saves/game", std::string(200 * 1024, ' '));
    EXPECT_EQ(huge.status, 413);
    // Dropping one byte gives exactly 65536, which is still accepted. Version 0 also still fits,
    // since the refused writes stored nothing.
    EXPECT_EQ(ann.Send("PUT", "/v1/saves/game", json{{"version", 0}, {"data", Base64::Encode(big.substr(1))}}).status,
              200);
    const Answer record = ann.Send("PUT", "/v1/saves/quarrion_saved_game.json",
                                   json{{"version", 0}, {"data", Base64::Encode(RecordBytes(10, 40))}});
    EXPECT_EQ(record.status, 200);
}

TEST_F(ServicesServerTest, AStaleWriteIsRefusedWithBothCopies)
{
    ann.SignIn(Ann);
    // Version 0 says that no save exists yet; each accepted write raises the number by one.
    ASSERT_EQ(
        ann.Send("PUT", "/v1/saves/game", json{{"version", 0}, {"data", Base64::Encode("first")}}).body["version"], 1);
    // This write still names version 0, as a second device that has not seen the first save would.
    const Answer stale = ann.Send("PUT", "/v1/saves/game", json{{"version", 0}, {"data", Base64::Encode("late")}});
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.Error(), "conflict: the saved game is at version 1, not 0");
    // The answer carries both the stored copy and the refused one, so a client can choose or merge
    // without another request.
    EXPECT_EQ(stale.body["current"], (json{{"version", 1}, {"data", Base64::Encode("first")}}));
    EXPECT_EQ(stale.body["yours"], (json{{"version", 0}, {"data", Base64::Encode("late")}}));
    // The refused write changed neither the data nor the version.
    EXPECT_EQ(ann.Send("GET", "/v1/saves/game").body,
              (json{{"name", "game"}, {"version", 1}, {"data", Base64::Encode("first")}}));
}

namespace {
// The same fixture with small bursts, so that a handful of requests reaches each limit.
class ServicesServerLimitsTest : public ServicesServerTest {
protected:
    ServicesServerLimitsTest() : ServicesServerTest(Limited()) {}
    // Static because it runs to make the base class's argument, before any part of this object
    // exists.
    static ServicesServer::Config Limited()
    {
        ServicesServer::Config config = ServicesTestServer::QuickConfig();
        // No refill to speak of within the test: the bursts are all there is.
        config.requestsPerSecondPerAddress = 0.001;
        // The three bursts have to stay in proportion: the address allows 30 so that the account
        // limit of 5 and the sign-in limit of 3 are reached well before it.
        config.burstPerAddress = 30;
        config.requestsPerSecondPerAccount = 0.001;
        config.burstPerAccount = 5;
        config.signInsPerSecondPerAddress = 0.001;
        config.signInBurstPerAddress = 3;
        return config;
    }
};
}

TEST_F(ServicesServerLimitsTest, RatesAreLimitedPerAccountAndPerAddress)
{
    // These two sign-ins use up two of the three that the address may make.
    ASSERT_EQ(ann.SignIn(Ann).status, 201);
    ASSERT_EQ(bob.SignIn(Bob).status, 201);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ann.Send("POST", "/v1/leaderboards/Scores/scores", json{{"score", i}}).status, 200);
    // Five scores, 0 to 4, have used up Ann's burst, so the sixth is refused. Its 99 must not be
    // stored: the best stays 4.
    const Answer slowed = ann.Send("POST", "/v1/leaderboards/Scores/scores", json{{"score", 99}});
    EXPECT_EQ(slowed.status, 429);
    EXPECT_EQ(slowed.Error(), "too many requests from this account: slow down");
    EXPECT_EQ(server.store->PlayerEntry("Scores", Ann)->score, 4);
    // Another account from the same address still has its own allowance.
    EXPECT_EQ(bob.Send("POST", "/v1/leaderboards/Scores/scores", json{{"score", 1}}).status, 200);
    // The third sign-in is the last one allowed, so the fourth is refused though its account is
    // new.
    EXPECT_EQ(ann.SignIn("carl-000-0000-0003").status, 201);
    EXPECT_EQ(ann.SignIn("dora-000-0000-0004").Error(), "too many sign-ins from this address: slow down");
    int refused = 0;
    // Thirty more requests on top of those already made go past the address's burst of 30. The
    // check asks only for some refusals, so it does not depend on which earlier requests counted.
    for (int i = 0; i < 30; ++i)
        refused += ann.Send("GET", "/v1/health").Error() == "too many requests from this address: slow down";
    EXPECT_GT(refused, 0);
}

// Starts the server with a certificate made on the spot, reaches it with a checking HTTPS client
// and with the game's own provider, and then makes sure that a missing certificate stops the
// start.
TEST(ServicesServerTlsTest, ServesHttpsWithTheGivenCertificate)
{
    TempFolder folder("services-tls");
    const std::string cert = (folder / "cert.pem").string();
    const std::string key = (folder / "key.pem").string();
    // The clients connect to an IP address, so the certificate names it in subjectAltName for the
    // host check to pass. With -nodes the key is written without a passphrase. The openssl program
    // must be on the PATH, or the test stops at the next line.
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                key + "' -out '" + cert + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ServicesServer::Config config = ServicesTestServer::QuickConfig();
    config.certificate = cert;
    config.privateKey = key;
    ServicesTestServer server(config);
    ASSERT_TRUE(server.started) << server.server->Error();

    httplib::SSLClient secure("127.0.0.1", server.server->Port());
    // The certificate is self-signed, so it has to be given as its own authority for the
    // verification to succeed.
    secure.set_ca_cert_path(cert.c_str());
    secure.enable_server_certificate_verification(true);
    const httplib::Result health = secure.Get("/v1/health");
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 200);
    httplib::Client plain(server.Url());
    EXPECT_FALSE(plain.Get("/v1/health"));

    // The game's provider over https, trusting that certificate.
    RemoteGameServices::Options options;
    options.url = "https://127.0.0.1:" + std::to_string(server.server->Port());
    options.folder = folder.Path();
    options.caFile = cert;
    RemoteGameServices services(options);
    bool signedIn = false;
    // The listener is added before Initialize, so a sign-in that finishes early is not missed.
    services.LoginSucceeded.Add([&] { signedIn = true; });
    services.Initialize();
    // The sign-in moves on through repeated Update calls. The loop ends as soon as it succeeds and
    // gives up after 5000 rounds of at least 1 ms, about five seconds or more.
    for (int i = 0; i < 5000 && !signedIn; ++i) {
        services.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(signedIn);

    // The key is good and only the certificate's path leads nowhere. Start must then return false
    // with a reason and not fall back to plain HTTP.
    ServicesServer::Config missing = ServicesTestServer::QuickConfig();
    missing.certificate = (folder / "none.pem").string();
    missing.privateKey = key;
    ServicesServer broken(*server.store, missing);
    EXPECT_FALSE(broken.Start());
    EXPECT_EQ(broken.Error(), "the certificate or its key can not be read");
}
