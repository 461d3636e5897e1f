/*
 * Runs the analytics service against a real temporary folder and reads back what it wrote. The
 * fixture points the persistent folder there, and the engine supplies the service. Order matters:
 * the dependency check answers during a frame, and collection is switched on after it has passed;
 * events then land in the file, one JSON object to a line. Two of the tests make that file
 * impossible to open or to fill.
 */
#include "engine/platform/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace {
class AnalyticsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the service already exists when the folder
    // is set. The tests count on it finding its file through the folder set here.
    AnalyticsTest()
    {
        folder = std::filesystem::temp_directory_path() /
                 ("quarrion-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        Folders::SetPersistentFolder(folder);
    }
    ~AnalyticsTest() override
    {
        Folders::Reset();
        std::error_code ignored;
        // Full owner rights come back first, because a folder without them could not be emptied.
        // The error codes keep a failed cleanup from throwing out of a destructor.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    // The lines of the event file, without their time stamps.
    std::vector<nlohmann::json> Lines() const
    {
        std::vector<nlohmann::json> lines;
        std::ifstream file(folder / Analytics::Filename);
        // A file that is not there gives no lines, while a line that is not JSON throws and so
        // fails the test.
        for (std::string line; std::getline(file, line);) {
            nlohmann::json event = nlohmann::json::parse(line);
            EXPECT_TRUE(event.contains("time"));
            event.erase("time");
            lines.push_back(event);
        }
        return lines;
    }

    std::optional<Analytics::DependencyStatus> Check()
    {
        std::optional<Analytics::DependencyStatus> result;
        // The callback writes to a local, so the frame that delivers the answer has to run before
        // the return. An answer that does not come leaves nullopt, which equals no status.
        analytics.CheckAndFixDependencies([&result](Analytics::DependencyStatus status) { result = status; });
        engine.Frame();
        return result;
    }

    std::filesystem::path folder;
    Engine engine;
    Analytics& analytics = engine.Service<Analytics>();
};

TEST_F(AnalyticsTest, EventsWaitForThePassedCheckAndAreAppendedAsJsonLines)
{
    // Logged before the check, this event must not be in the file yet, but it has to come out
    // first in the expected lines below.
    analytics.LogEvent("perks_open");
    EXPECT_FALSE(std::filesystem::exists(folder / Analytics::Filename) &&
                 std::filesystem::file_size(folder / Analytics::Filename) > 0);
    ASSERT_EQ(Check(), Analytics::DependencyStatus::Available);
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("skin_used", "name", std::string_view("voxel"));
    analytics.LogEvent("shards_collected", "count", 42);
    analytics.LogEvent("played_time", "seconds", 12.5);

    const std::vector<nlohmann::json> expected{
        {{"event", "perks_open"}},
        {{"event", "skin_used"}, {"params", {{"name", "voxel"}}}},
        {{"event", "shards_collected"}, {"params", {{"count", 42}}}},
        {{"event", "played_time"}, {"params", {{"seconds", 12.5}}}},
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(AnalyticsTest, AFolderThatTakesNoFileFailsTheCheckAndNothingIsKept)
{
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(folder / Analytics::Filename);  // a folder where the file should be
    analytics.LogEvent("perks_open");
    EXPECT_EQ(Check(), Analytics::DependencyStatus::UnavailableFolder);
    // Switching collection on after a failed check has no effect, so the second event is dropped
    // like the first.
    analytics.SetAnalyticsCollectionEnabled(true);
    EXPECT_FALSE(analytics.CollectionEnabled());
    analytics.LogEvent("shop_open");
    EXPECT_TRUE(std::filesystem::is_directory(folder / Analytics::Filename));
    EXPECT_TRUE(std::filesystem::is_empty(folder / Analytics::Filename));
}

TEST_F(AnalyticsTest, AFullDiskIsSaidOnceAndAgainWhenWritesCome)
{
    std::vector<std::string> errors;
    std::vector<std::string> infos;
    Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        (level == Log::Level::Error ? errors : infos).emplace_back(line);
    });
    std::filesystem::create_directories(folder);
    // /dev/full takes the opening and refuses every byte, as a full disk does.
    std::filesystem::create_symlink("/dev/full", folder / Analytics::Filename);
    ASSERT_EQ(Check(), Analytics::DependencyStatus::Available);
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("shop_open");
    analytics.LogEvent("perks_open");
    analytics.LogEvent("ratings_open");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((folder / Analytics::Filename).string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("No space left on device"), std::string::npos) << errors[0];
    // This removes the link and not the device behind it, so the next event can make a regular
    // file. The three refused events are not written later: one line is expected at the end.
    std::filesystem::remove(folder / Analytics::Filename);
    analytics.LogEvent("developers_page_open");
    Log::SetSink(std::move(previous));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(infos, (std::vector<std::string>{"Analytics events are written to " +
                                               (folder / Analytics::Filename).string() + " again"}));
    EXPECT_EQ(Lines(), (std::vector<nlohmann::json>{{{"event", "developers_page_open"}}}));
}
}
