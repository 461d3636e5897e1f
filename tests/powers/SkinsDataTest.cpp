/*
 * Builds skin catalogues from files and from text and pins down what callers rely on: the order
 * and prices of the shipped list, the wording of parse errors, the one-skin fallback, and what is
 * attached after loading. Parse and Load throw on bad input, while LoadOrStartingSkin logs the
 * error and still returns a catalogue. SetPicture and SetPowerBuilder then add the sprites and
 * templates that the JSON only refers to by path or class name. The log sink and the assets folder
 * are process-wide settings, so the order in which tests swap them and give them back matters.
 */
#include "powers/SkinsData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace {
// Collects error lines for as long as it lives. Lines of other levels are dropped, not passed on
// to the earlier sink. The installed lambda holds this object's address, so the object must not be
// copied or moved while it is in use.
class CapturedLog {
public:
    CapturedLog()
    {
        _previous = Log::SetSink([this](Log::Level level, std::string_view line) {
            // The line is a view, so it is copied into a string of its own here.
            if (level == Log::Level::Error)
                errors.emplace_back(line);
        });
    }
    // The body runs before the members are destroyed, so the sink is gone before the vector it
    // writes to.
    ~CapturedLog() { Log::SetSink(std::move(_previous)); }
    std::vector<std::string> errors;

private:
    Log::Sink _previous;
};

// A data folder of its own, for files the shipped one does not have.
class TemporaryAssetsFolder {
public:
    TemporaryAssetsFolder()
    {
        // The test's name keeps the folders of different tests apart. GoogleTest has a current
        // test only while one is running, so create this object inside a test body.
        path = std::filesystem::temp_directory_path() /
               ("quarrion-skins-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Makes the parent and the subfolder in one call; writing a file later would not create a
        // missing directory.
        std::filesystem::create_directories(path / "skins");
        Folders::SetAssetsFolder(path);
    }
    ~TemporaryAssetsFolder()
    {
        // Folders lets go of the path before the directory is deleted, so no lookup is sent to a
        // folder that is gone.
        Folders::SetAssetsFolder({});
        // With an error code a failed removal does not throw; an exception leaving a destructor
        // would end the whole test run.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be loaded right after.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
    std::filesystem::path path;
};

// Cost and penalty are pasted in as raw JSON, not as numbers, which lets a case pass quoted text,
// 2.5 or 1e309. Entry("dice", "DicePower", "200") gives name "dice", picture "skins/dice.png",
// cost 200, penalty 10 and power "DicePower". Nothing is escaped, so the arguments must not hold
// quotes or backslashes unless they are meant as JSON.
std::string Entry(const std::string& name, const std::string& power = "VoxelPower", const std::string& cost = "0",
                  const std::string& penalty = "10")
{
    return R"({"name": ")" + name + R"(", "picture": "skins/)" + name + R"(.png", "cost": )" + cost +
           R"(, "penalty": )" + penalty + R"(, "power": ")" + power + R"("})";
}
}

TEST(SkinsData, TheShippedCatalogue)
{
    CapturedLog log;
    const SkinsData data = SkinsData::Load();
    const std::vector<SkinData>& skins = data.Skins();
    ASSERT_EQ(skins.size(), 17u);

    // A new player owns and wears "voxel", and the tutorial dresses the voxel in entry 0 and grants 15
    // shards to try its power on an empty board.
    EXPECT_EQ(skins[0].Name(), "voxel");
    EXPECT_EQ(skins[0].Cost(), 0);
    EXPECT_EQ(skins[0].PowerClass(), "VoxelPower");
    EXPECT_LE(skins[0].Penalty(), 15);

    std::set<std::string> names;
    std::set<std::string> classes;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const SkinData& skin = skins[i];
        SCOPED_TRACE(skin.Name());
        EXPECT_TRUE(names.insert(skin.Name()).second) << "names are identities";
        // Stricter than the parser's own rule, which by its message accepts digits as well.
        EXPECT_TRUE(std::all_of(skin.Name().begin(), skin.Name().end(), [](char c) { return c >= 'a' && c <= 'z'; }));
        EXPECT_TRUE(classes.insert(skin.PowerClass()).second) << "one skin per power class";
        EXPECT_GT(skin.Penalty(), 0);
        // The first entry has nothing before it, and i - 1 would wrap around at zero. The
        // comparison is strict, so two skins at one price fail too.
        if (i > 0) {
            EXPECT_GT(skin.Cost(), skins[i - 1].Cost()) << "prices rise along the store";
        }
        EXPECT_EQ(skin.Template(), nullptr) << "no builder given yet";
        // Compares addresses: Find hands out the catalogue's own entry, not a copy, so the pointer
        // is good only while that entry lives.
        EXPECT_EQ(data.Find(skin.Name()), &skin);
    }
    // The classes were checked to be distinct and the parser refuses unknown ones, so equal counts
    // mean that no power class is left without a skin.
    EXPECT_EQ(classes.size(), SkinsData::PowerClasses.size());

    // Battery and clock have the same effect, so they differ in both prices.
    const SkinData* battery = data.Find("battery");
    const SkinData* clock = data.Find("clock");
    ASSERT_TRUE(battery && clock);
    EXPECT_NE(battery->Cost(), clock->Cost());
    EXPECT_NE(battery->Penalty(), clock->Penalty());
    EXPECT_EQ(data.Find("Voxel"), nullptr) << "names compare exactly";
}

TEST(SkinsData, MalformedFilesNameTheProblem)
{
    // The message is a fragment searched for in the error text, so a row may leave out the file
    // name or the entry's position. Positions count from 0: "skin 1" is the second entry.
    struct Case {
        const char* name;
        std::string json;
        std::string message;
    };
    const std::string voxel = Entry("voxel");
    // The large numbers fail at different points. 9999999999 is past a 32-bit int,
    // 18446744073709551615 is the largest unsigned 64-bit value and past a signed one, and 1e309
    // exceeds the largest double, about 1.8e308, so it is refused as JSON before any field is
    // looked at. The nested row closes all its brackets, so its depth is what gets reported.
    const Case cases[] = {
        {"not JSON", "{\"skins\": [", "test.json: not valid JSON"},
        {"a list at the top", "[" + voxel + "]", "test.json: the top level must be an object"},
        {"no skins", "{}", "test.json: has no \"skins\""},
        {"skins not a list", R"({"skins": {}})", "\"skins\" must be a list"},
        {"no skins at all", R"({"skins": []})", "\"skins\" is empty"},
        {"an entry not an object", "{\"skins\": [" + voxel + ", 3]}", "skin 1: must be an object"},
        {"no name", R"({"skins": [{"picture": "a.png", "cost": 0, "penalty": 1, "power": "VoxelPower"}]})",
         "skin 0: has no \"name\""},
        {"capitals in a name", "{\"skins\": [" + voxel + ", " + Entry("Dice", "DicePower") + "]}",
         "skin 1 (\"Dice\"): the name must be lower-case ASCII letters and digits"},
        {"a space in a name", "{\"skins\": [" + voxel + ", " + Entry("ice cube", "IcePower") + "]}",
         "the name must be lower-case"},
        {"a name twice", "{\"skins\": [" + voxel + ", " + Entry("voxel", "IcePower") + "]}",
         "skin 1 (\"voxel\"): the name is already used by an earlier skin"},
        {"no voxel", "{\"skins\": [" + Entry("dice", "DicePower") + "]}", "has no skin \"voxel\""},
        {"cost as text", "{\"skins\": [" + Entry("voxel", "VoxelPower", "\"0\"") + "]}",
         "skin 0 (\"voxel\"): \"cost\" must be a whole number"},
        {"fractional penalty", "{\"skins\": [" + Entry("voxel", "VoxelPower", "0", "2.5") + "]}",
         "\"penalty\" must be a whole number"},
        {"negative cost", "{\"skins\": [" + Entry("voxel", "VoxelPower", "-5") + "]}", "\"cost\" must not be negative"},
        {"free power", "{\"skins\": [" + Entry("voxel", "VoxelPower", "0", "0") + "]}", "\"penalty\" must be positive"},
        {"huge cost", "{\"skins\": [" + Entry("voxel", "VoxelPower", "9999999999") + "]}", "\"cost\" is out of range"},
        {"unknown power", "{\"skins\": [" + Entry("voxel", "TeleportPower") + "]}",
         "\"TeleportPower\" is not a power class"},
        {"misspelt field",
         R"({"skins": [{"name": "voxel", "picture": "a.png", "cost": 0, "penalty": 1, )"
         R"("power": "VoxelPower", "penality": 2}]})",
         "skin 0 (\"voxel\"): unknown field \"penality\""},
        {"no picture", R"({"skins": [{"name": "voxel", "cost": 0, "penalty": 1, "power": "VoxelPower"}]})",
         "has no \"picture\""},
        {"a number past a double", "{\"skins\": [" + Entry("voxel", "VoxelPower", "1e309") + "]}",
         "test.json: not valid JSON"},
        {"a cost past 64 bits", "{\"skins\": [" + Entry("voxel", "VoxelPower", "18446744073709551615") + "]}",
         "\"cost\" is out of range"},
        {"nested input", "{\"skins\": [" + std::string(5000, '[') + std::string(5000, ']') + "]}",
         "test.json: nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SkinsData::Parse(c.json, "test.json");
            // Reached only when Parse returns normally. It records a failure without throwing, so
            // the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(SkinsData, AMissingFileNamesItsPath)
{
    try {
        SkinsData::Load("no-such-skins.json");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no-such-skins.json"), std::string::npos) << error.what();
    }
}

TEST(SkinsData, AnUnusableCatalogueFallsBackToTheStartingSkin)
{
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrion-skins-fallback-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Folders::SetAssetsFolder(folder);
    // Three ways to be unusable: an empty file, a number no double can hold, and well-formed JSON
    // without a single skin. The same file is overwritten on every pass.
    for (const char* contents : {"", "{\"skins\": [{\"name\": \"voxel\", \"cost\": 1e309}]}", "{\"skins\": []}"}) {
        SCOPED_TRACE(contents);
        std::ofstream(folder / "broken.json") << contents;
        // Made anew on every pass, so an error logged for earlier contents cannot satisfy the
        // check for these.
        CapturedLog log;
        const SkinsData data = SkinsData::LoadOrStartingSkin("broken.json");
        ASSERT_EQ(data.Skins().size(), 1u);
        const SkinData& voxel = data.Skins().front();
        EXPECT_EQ(voxel.Name(), SkinsData::StartingSkinName);
        EXPECT_EQ(voxel.Cost(), 0);
        EXPECT_GT(voxel.Penalty(), 0);
        // front() on an empty vector is undefined, so this has to stop the test rather than just
        // record a failure.
        ASSERT_FALSE(log.errors.empty());
        EXPECT_NE(log.errors.front().find("broken.json"), std::string::npos) << log.errors.front();
    }
    Folders::Reset();
    std::filesystem::remove_all(folder);
}

TEST(SkinsData, PicturesAreMadeNotReadAndTheirAbsenceIsNoError)
{
    // A picture file lying in the assets folder is not read: the pictures are rendered from the models.
    const TemporaryAssetsFolder folder;
    folder.Write("skins.json", "{\"skins\": [" + Entry("voxel") + ", " + Entry("dice", "DicePower", "200") + "]}");
    // Sixteen pixels of four bytes, 64 in all. A real image is saved at the very path the voxel
    // entry names, so the empty sprite below cannot be put down to a missing file.
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    ASSERT_TRUE(Png::Save((folder.path / "skins" / "voxel.png").string(), pixels, {4, 4}));

    CapturedLog log;
    SkinsData data = SkinsData::Load();
    EXPECT_FALSE(data.Skins()[0].Sprite());
    EXPECT_TRUE(log.errors.empty());

    const UiSprite picture{std::make_shared<Texture>(2, 2, std::vector<std::uint8_t>(16, 255), "skins/dice.png")};
    EXPECT_TRUE(data.SetPicture("dice", picture));
    // An unknown name is reported through the result, not by an exception as in SetPowerBuilder.
    EXPECT_FALSE(data.SetPicture("nothing", picture));
    EXPECT_EQ(data.Skins()[1].Sprite(), picture);
    EXPECT_EQ(data.Skins()[1].Picture(), "skins/dice.png");
    EXPECT_FALSE(data.Skins()[0].Sprite());
}

TEST(SkinsData, PowerBuildersMakeTheSkinsTemplates)
{
    // Declared first and so destroyed last, after the catalogues that follow.
    Engine engine;
    SkinsData data = SkinsData::Parse(
        "{\"skins\": [" + Entry("voxel") + ", " + Entry("battery", "BatteryPower", "100") + "]}", "test.json");
    int built = 0;
    // The builder keeps a reference to the local counter, so it must not run after this test
    // returns.
    data.SetPowerBuilder("VoxelPower", [&built](GameObject& root) {
        ++built;
        GameObject::Create("Cube", root);
    });

    const ::Template* voxel = data.Find("voxel")->Template();
    ASSERT_NE(voxel, nullptr);
    EXPECT_EQ(voxel->Name(), "voxel");
    EXPECT_EQ(data.Find("battery")->Template(), nullptr) << "its class has no builder yet";

    // Moving the catalogue keeps every template where it is: objects made from them remember them.
    const SkinsData moved = std::move(data);
    EXPECT_EQ(moved.Find("voxel")->Template(), voxel);
    GameObject& copy = voxel->Instantiate();
    // One run in total over registration, the move and a single Instantiate.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(copy.SourceTemplate(), voxel);
    EXPECT_NE(copy.Find("Cube"), nullptr);

    SkinsData again = SkinsData::Parse("{\"skins\": [" + Entry("voxel") + "]}", "test.json");
    // The first builder for a class is accepted. A second one for the same class throws, and so
    // does "Voxel", which is not a power class: the class is "VoxelPower".
    again.SetPowerBuilder("VoxelPower", [](GameObject&) {});
    EXPECT_THROW(again.SetPowerBuilder("VoxelPower", [](GameObject&) {}), std::invalid_argument);
    EXPECT_THROW(again.SetPowerBuilder("Voxel", [](GameObject&) {}), std::invalid_argument);
}
