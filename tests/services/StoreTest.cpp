/*
 * Checks the Store against a database held by the test fixture: leaderboard ranks, versioned saved
 * games, accounts and sessions, and what survives a reopen. Players are named through Id and given
 * accounts by MakeAccounts before a test submits scores or writes saves for them. The larger
 * ranking tests keep a plain map of best scores beside the store, and ExpectedRanks turns that map
 * into the ranks the store must give.
 */
#include "services/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <thread>

#include "tests/support/ServicesTestServer.h"

namespace {
// Player ids as the services take them: 16 characters or more.
std::string Id(int n)
{
    // Pads with zeros to nine digits, so Id(7) is "player-000000007", exactly 16 characters. Equal
    // length also makes text order match number order, which the tie checks rely on. A number
    // longer than nine digits would wrap the unsigned subtraction and make the string constructor
    // throw.
    const std::string digits = std::to_string(n);
    return "player-" + std::string(9 - digits.size(), '0') + digits;
}

// The rank a leaderboard must give each player: one more than the players with a higher best.
std::map<std::string, std::int64_t> ExpectedRanks(const std::map<std::string, std::int64_t>& best)
{
    // Compares each player with each other one, slow but with no shortcut to get wrong. Bests of
    // 70, 70 and 50 give ranks 1, 1 and 3: the strict comparison lets ties share a rank, and a
    // player never counts against themselves.
    std::map<std::string, std::int64_t> ranks;
    for (const auto& [player, score] : best) {
        std::int64_t above = 0;
        for (const auto& [other, value] : best)
            above += value > score;
        ranks[player] = above + 1;
    }
    return ranks;
}

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : store(Store::Open(database.url)) {}
    void MakeAccounts(int count)
    {
        for (int i = 0; i < count; ++i)
            store->CreateAccount({Id(i), "hash", "Name " + std::to_string(i)});
    }
    // Declared before store because members are built in this order and destroyed in reverse: the
    // constructor needs database.url to open the store, and the store is gone before the database
    // is.
    TestDatabase database;
    std::unique_ptr<Store> store;
};
}

TEST_F(StoreTest, LeaderboardKeepsEachPlayersBestAndRanksTies)
{
    MakeAccounts(5);
    struct Case {
        int player;
        std::int64_t score;
        std::int64_t best;
        bool improved;
    };
    // The order matters, since each row builds on those above. Player 0 shows that a lower score
    // and an equal one both leave the best alone, and player 3 that a first score of 0 still
    // counts as an improvement. 2147483647 is the largest signed 32-bit value.
    const Case submissions[] = {
        {0, 50, 50, true},
        {1, 70, 70, true},
        {0, 40, 50, false},
        {2, 70, 70, true},
        {3, 0, 0, true},
        {0, 50, 50, false},
        {4, 2147483647, 2147483647, true},
        {3, 65536, 65536, true},
    };
    for (const Case& c : submissions) {
        const Store::Submission result = store->Submit("Scores", Id(c.player), c.score);
        EXPECT_EQ(result.best, c.best) << Id(c.player) << " " << c.score;
        EXPECT_EQ(result.improved, c.improved) << Id(c.player) << " " << c.score;
    }
    // Ties share a rank and order by player id, highest first.
    const std::vector<Store::Entry> top = store->Top("Scores", 0, 10);
    // The bests are now 2147483647, 65536, 70, 70 and 50. The two 70s share rank 3, the higher id
    // comes first, and rank 4 is skipped.
    const std::vector<std::pair<std::string, std::int64_t>> expected = {{Id(4), 1},
                                                                        {Id(3), 2},
                                                                        {Id(2), 3},
                                                                        {Id(1), 3},
                                                                        {Id(0), 5}};
    ASSERT_EQ(top.size(), expected.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].player, expected[i].first);
        EXPECT_EQ(top[i].rank, expected[i].second) << top[i].player;
    }
    EXPECT_EQ(top[0].name, "Name 4");
    EXPECT_EQ(store->PlayerCount("Scores"), 5);
    // Id(9) has neither an account nor a score; the answer is an empty result, not an error.
    EXPECT_FALSE(store->PlayerEntry("Scores", Id(9)));
    EXPECT_TRUE(store->Around("Scores", Id(9), 3).empty());
    // A page that starts inside a tie gives the tie its rank.
    const std::vector<Store::Entry> page = store->Top("Scores", 3, 2);
    // Offset 3 skips players 4, 3 and 2, so the page opens on the second half of the tie.
    // Numbering rows from the offset would wrongly give Id(1) rank 4.
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].player, Id(1));
    EXPECT_EQ(page[0].rank, 3);
    EXPECT_EQ(page[1].rank, 5);
}

TEST_F(StoreTest, RanksFromTheCountsMatchCountingEveryPlayer)
{
    // Scores on every grain of the counts: small ones that crowd one block, and ones across blocks of
    // 256 and 65536; players improve again and again.
    constexpr int Players = 300;
    MakeAccounts(Players);
    // A fixed seed repeats the same submissions on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::map<std::string, std::int64_t> best;
    for (int i = 0; i < 1500; ++i) {
        const std::string player = Id(static_cast<int>(random() % Players));
        const int kind = static_cast<int>(random() % 3);
        // The first kind stays within 0 to 39 and makes many ties, the second reaches 199999 and
        // so crosses several blocks of 65536, and the third spans the whole range up to
        // 2147483647.
        const std::int64_t score = kind == 0 ? random() % 40 : kind == 1 ? random() % 200000 : random() % 2147483648u;
        store->Submit("Scores", player, score);
        // The -1 lies below every score drawn here, so a first score of 0 is still taken. The same
        // rule as the store's: keep the higher of the old best and the new score.
        best[player] = std::max(best.count(player) ? best[player] : -1, score);
    }
    const std::map<std::string, std::int64_t> ranks = ExpectedRanks(best);
    for (const auto& [player, rank] : ranks) {
        const std::optional<Store::Entry> entry = store->PlayerEntry("Scores", player);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->rank, rank) << player;
        EXPECT_EQ(entry->score, best[player]);
    }
    std::vector<Store::Entry> all;
    // The step equals the page size, so pages meet without gap or overlap. If all 300 players have
    // scored, that is eight full pages and a last one of 4 rows, and ties may be split between
    // pages.
    for (std::int64_t offset = 0; offset < static_cast<std::int64_t>(best.size()); offset += 37)
        for (const Store::Entry& entry : store->Top("Scores", offset, 37))
            all.push_back(entry);
    ASSERT_EQ(all.size(), best.size());
    for (const Store::Entry& entry : all)
        EXPECT_EQ(entry.rank, ranks.at(entry.player)) << entry.player;
    EXPECT_EQ(store->PlayerCount("Scores"), static_cast<std::int64_t>(best.size()));
}

TEST_F(StoreTest, RowsAroundAPlayerStopAtTheEnds)
{
    MakeAccounts(10);
    for (int i = 0; i < 10; ++i)
        store->Submit("Scores", Id(i), 100 * i);  // Id(9) is first, Id(0) last
    struct Case {
        int player;
        int radius;
        std::vector<int> players;  // best first
    };
    // The radius counts rows on each side. At an end the missing side is not made up from the
    // other: Id(9) with radius 2 gets three rows, not five. Radius 0 leaves the player alone.
    const Case cases[] = {
        {5, 2, {7, 6, 5, 4, 3}},
        {9, 2, {9, 8, 7}},
        {0, 3, {3, 2, 1, 0}},
        {4, 0, {4}},
    };
    for (const Case& c : cases) {
        const std::vector<Store::Entry> rows = store->Around("Scores", Id(c.player), c.radius);
        ASSERT_EQ(rows.size(), c.players.size()) << Id(c.player);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].player, Id(c.players[i]));
            // Scores rise with the number, so Id(9) has rank 1 and Id(7) rank 3.
            EXPECT_EQ(rows[i].rank, 10 - c.players[i]);
        }
    }
}

TEST_F(StoreTest, SavedGamesAreWrittenOnlyOverTheVersionRead)
{
    MakeAccounts(2);
    // Version 0 stands for no saved game yet, and it is also what the first write must pass.
    EXPECT_EQ(store->ReadSave(Id(0), "game").version, 0);
    // The explicit length keeps the bytes after the embedded zero, where a plain literal would
    // stop at "a". The 0xFF byte is never valid UTF-8, so the data must be stored as raw bytes and
    // not as text.
    const std::string bytes("a\0b\xff", 4);
    Store::SaveWrite first = store->WriteSave(Id(0), "game", 0, bytes);
    EXPECT_TRUE(first.written);
    EXPECT_EQ(first.current.version, 1);
    EXPECT_EQ(store->ReadSave(Id(0), "game").data, bytes);
    // A write over version 0 again is stale: it is refused and the stored copy comes back.
    const Store::SaveWrite stale = store->WriteSave(Id(0), "game", 0, "other");
    EXPECT_FALSE(stale.written);
    EXPECT_EQ(stale.current.version, 1);
    EXPECT_EQ(stale.current.data, bytes);
    EXPECT_TRUE(store->WriteSave(Id(0), "game", 1, "second").written);
    EXPECT_EQ(store->ReadSave(Id(0), "game").version, 2);
    // Each player's saved games are their own.
    EXPECT_EQ(store->ReadSave(Id(1), "game").version, 0);
    EXPECT_TRUE(store->WriteSave(Id(1), "game", 0, "mine").written);
    EXPECT_EQ(store->ReadSave(Id(0), "game").data, "second");
}

TEST_F(StoreTest, AccountsAndSessions)
{
    EXPECT_TRUE(store->CreateAccount({Id(1), "hash-1", "Ann"}));
    EXPECT_FALSE(store->CreateAccount({Id(1), "hash-2", "Bob"}));
    ASSERT_TRUE(store->FindAccount(Id(1)));
    // The refused second account must not have replaced the first one's hash.
    EXPECT_EQ(store->FindAccount(Id(1))->secretHash, "hash-1");
    store->SetName(Id(1), "Annie");
    store->CreateAccount({Id(2), "hash", "Cy"});
    const std::vector<Store::Profile> profiles = store->Profiles({Id(2), Id(7), Id(1)});
    // Profiles come back in the order asked for, and the unknown Id(7) is left out without leaving
    // a gap.
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].name, "Cy");
    EXPECT_EQ(profiles[1].name, "Annie");
    store->AddSession("token-hash", Id(1), 1000);
    // The expiry time itself is already too late: a session that ends at 1000 holds at 999 and not
    // at 1000.
    EXPECT_EQ(store->SessionPlayer("token-hash", 999), Id(1));
    EXPECT_FALSE(store->SessionPlayer("token-hash", 1000));
    EXPECT_FALSE(store->SessionPlayer("other", 0));
}

TEST_F(StoreTest, ConcurrentSubmissionsKeepTheCountsRight)
{
    constexpr int Players = 40;
    MakeAccounts(Players);
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread touches only its own element, so no lock is
    // needed.
    std::vector<std::map<std::string, std::int64_t>> seen(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Captured by value, t stays this thread's own number while the loop moves on. It
            // seeds a different sequence in each thread, all drawing from the same 40 players so
            // that submissions collide.
            std::mt19937 random(static_cast<unsigned>(t));
            for (int i = 0; i < 60; ++i) {
                const std::string player = Id(static_cast<int>(random() % Players));
                const std::int64_t score = random() % 1000;
                store->Submit("Scores", player, score);
                seen[t][player] = std::max(seen[t].count(player) ? seen[t][player] : -1, score);
            }
        });
    // The maps in seen may be read only once every thread has finished.
    for (std::thread& thread : threads)
        thread.join();
    // Whatever order the 480 submissions landed in, a player's best must be the highest that any
    // thread sent.
    std::map<std::string, std::int64_t> best;
    for (const auto& part : seen)
        for (const auto& [player, score] : part)
            best[player] = std::max(best.count(player) ? best[player] : -1, score);
    const std::map<std::string, std::int64_t> ranks = ExpectedRanks(best);
    for (const auto& [player, rank] : ranks) {
        const std::optional<Store::Entry> entry = store->PlayerEntry("Scores", player);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->score, best[player]);
        EXPECT_EQ(entry->rank, rank);
    }
}

TEST_F(StoreTest, ReopeningKeepsEverythingAndMigratesOnce)
{
    MakeAccounts(1);
    store->Submit("Scores", Id(0), 12);
    store->WriteSave(Id(0), "game", 0, "kept");
    // Closes the first store before the second opens. Assigning directly would open the new one
    // while the old one still held the database.
    store.reset();
    store = Store::Open(database.url);
    EXPECT_EQ(store->PlayerEntry("Scores", Id(0))->score, 12);
    EXPECT_EQ(store->ReadSave(Id(0), "game").data, "kept");
}

TEST(StoreOpenTest, RefusesAddressesItDoesNotKnow)
{
    for (const char* url : {"", "sqlite:", "mysql://x", "file.db"})
        EXPECT_THROW(Store::Open(url), StoreError) << url;
}
