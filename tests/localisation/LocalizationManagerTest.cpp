#include "localisation/LocalizationManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/scene/GameObject.h"

namespace {
const char* const smallFile = R"({
  "supports": ["English", "Russian"],
  "ids": [
    {"id": "locked", "languages": [{"language": "English", "text": "Locked in!"}, {"language": "Russian", "text": "Взаперти!"}]},
    {"id": "Locked", "languages": [{"language": "English", "text": "Capital"}]},
    {"id": "twice", "languages": [{"language": "English", "text": "first"}, {"language": "English", "text": "second"}]}
  ]
})";

class LocalizationManagerTest : public ::testing::Test {
protected:
    LocalizationManagerTest() : folder(std::filesystem::temp_directory_path() / ("quarrion-texts-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
    }
    ~LocalizationManagerTest() override
    {
        std::filesystem::remove_all(folder);
        Folders::Reset();
        Device::Reset();
    }

    std::string Write(const std::string& name, const std::string& contents)
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }
    LocalizationManager& Manager(const std::string& language)
    {
        auto& manager = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
        manager.Load(Write("texts.json", smallFile), language);
        return manager;
    }

    Engine engine;
    std::filesystem::path folder;
};

TEST_F(LocalizationManagerTest, DeviceLanguageOrTheFirstSupported)
{
    struct Case {
        const char* device;
        const char* used;
        const char* text;
    };
    const Case cases[] = {
        {"Russian", "Russian", "Взаперти!"},
        {"English", "English", "Locked in!"},
        {"German", "English", "Locked in!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        LocalizationManager& manager = Manager(c.device);
        EXPECT_EQ(manager.SystemLanguage(), c.used);
        EXPECT_EQ(manager.GetText("locked"), c.text);
        GameObject::DestroyImmediate(&manager.gameObject());
    }
}

TEST_F(LocalizationManagerTest, CodesAreExactAndTheFirstTextWins)
{
    LocalizationManager& manager = Manager("English");
    EXPECT_EQ(manager.GetText("Locked"), "Capital");
    EXPECT_EQ(manager.GetText("twice"), "first");
    EXPECT_EQ(*manager.CodeOfText("Capital"), "Locked");
}

TEST_F(LocalizationManagerTest, MissingTextShowsTheCodeAndLogs)
{
    std::vector<std::string> errors;
    const Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error)
            errors.emplace_back(line);
    });
    LocalizationManager& manager = Manager("Russian");
    EXPECT_EQ(manager.GetText("no such code"), "no such code");
    EXPECT_EQ(manager.GetText("no such code"), "no such code");
    // "Locked" has no Russian text: a fault of the data, not a crash.
    EXPECT_EQ(manager.GetText("Locked"), "Locked");
    Log::SetSink(previous);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no such code"), std::string::npos);
}

TEST_F(LocalizationManagerTest, MalformedFilesNameTheProblem)
{
    struct Case {
        const char* contents;
        const char* problem;
    };
    const Case cases[] = {
        {"{\"supports\": [\"English\"]", "parse"},
        {"{\"ids\": []}", "\"supports\" is missing"},
        {"{\"supports\": [], \"ids\": []}", "at least one language"},
        {"{\"supports\": [\"English\"], \"ids\": [{\"languages\": []}]}", "ids[0]: \"id\" is missing"},
        {"{\"supports\": [\"English\"], \"ids\": [{\"id\": \"a\", \"languages\": [{\"language\": \"English\"}]}]}",
         "\"text\" is missing"},
    };
    auto& manager = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        try {
            manager.Load(Write("bad.json", c.contents), "English");
            ADD_FAILURE() << "a malformed file must be refused";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(manager.Load((folder / "missing.json").string(), "English"), std::runtime_error);
}

TEST_F(LocalizationManagerTest, ShippedFileHasEveryCodeInEveryLanguage)
{
    std::vector<std::string> codes = {"locked", "second chance", "word good", "word not bad", "word excellent",
                                      "word great", "new record", "word not enough crystals", "tutorial",
                                      "tutorial canceled", "start game"};
    for (int i = 0; i < 13; ++i)
        codes.push_back("difficult up " + std::to_string(i));
    for (const char* figure : {"word corners", "word rounded corners", "word arrows", "word sad smile", "word smile",
                               "word longest perimeter chess", "word chess", "word cross", "word lattice",
                               "word flower", "word frame", "word bomb paradise", "word hearth", "word circle",
                               "word spiral", "word corridor", "word labirint"})
        codes.push_back(figure);

    Folders::SetDataFolder(QUARRION_TEST_DATA_DIR);
    for (const char* language : {"English", "Russian"}) {
        SCOPED_TRACE(language);
        Device::SetLanguage(language);
        auto& manager = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
        EXPECT_EQ(manager.SystemLanguage(), language);
        for (const std::string& code : codes)
            EXPECT_TRUE(manager.HasText(code)) << code;
        GameObject::DestroyImmediate(&manager.gameObject());
    }
}
}
