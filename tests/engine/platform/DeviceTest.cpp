/*
 * Checks what the device layer reports about the screen, the language and the editor, with the
 * platform's answers replaced by a query function or by environment variables. That layer keeps
 * its state between calls, so the fixture resets it before and after each test and collects the
 * log lines in between.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/platform/ScopedEnv.h"

namespace {
struct DeviceTest : ::testing::Test {
    DeviceTest()
    {
        Device::Reset();
        previous = Log::SetSink([this](Log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~DeviceTest() override
    {
        // The sink writes into this fixture, so it is taken out before the lines are destroyed.
        Log::SetSink(std::move(previous));
        Device::Reset();
    }
    std::vector<std::string> lines;
    Log::Sink previous;
};
}

TEST_F(DeviceTest, UnknownDpiFallsBackTo160AndSaysSoOnce)
{
    struct DpiCase {
        const char* name;
        float reported;
        float expected;
    };
    const DpiCase cases[] = {
        {"a phone", 401.0f, 401.0f},
        {"reported as 0", 0.0f, 160.0f},
        {"a failed query", -1.0f, 160.0f},
    };
    for (const DpiCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the value kept from the previous case would be returned and the new
        // query would not be asked.
        Device::Reset();
        lines.clear();
        int queries = 0;
        Device::SetDpiQuery([&] {
            ++queries;
            return c.reported;
        });
        EXPECT_FLOAT_EQ(Device::Dpi(), c.expected);
        EXPECT_FLOAT_EQ(Device::Dpi(), c.expected);
        EXPECT_EQ(queries, 1) << "the value is kept";
        // A value passed on unchanged logs nothing. A replaced one, such as 0 turned into 160,
        // logs one line although it is read twice.
        EXPECT_EQ(lines.size(), c.expected == c.reported ? 0u : 1u);
    }
}

TEST_F(DeviceTest, DpiFallbackIsLoggedOnceEvenWhenAskedAgain)
{
    Device::SetDpiQuery([] { return 0.0f; });
    Device::Dpi();
    // The display changes between the two reads, and still the fallback is logged a single time.
    Device::SetDisplayIndex(1);
    Device::Dpi();
    EXPECT_EQ(lines, std::vector<std::string>{"The screen reports no DPI: using 160"});
}

TEST_F(DeviceTest, WithoutVideoTheDpiIsTheFallback) { EXPECT_FLOAT_EQ(Device::Dpi(), Device::FallbackDpi); }

TEST_F(DeviceTest, LocalesMapToLanguageNames)
{
    struct LocaleCase {
        const char* locale;
        const char* name;  // empty: unknown
    };
    // The language code decides, whatever its case, separator or encoding suffix. Chinese also
    // looks at the region: CN is simplified, TW traditional, and a bare "zh" neither. An unknown
    // locale gives an empty name here; the fallback to English belongs to Language().
    const LocaleCase cases[] = {
        {"en", "English"},
        {"en_US", "English"},
        {"ru_RU.UTF-8", "Russian"},
        {"de-AT", "German"},
        {"FR_fr", "French"},
        {"pt_BR", "Portuguese"},
        {"uk_UA", "Ukrainian"},
        {"es_MX", "Spanish"},
        {"it", "Italian"},
        {"ja_JP", "Japanese"},
        {"ko_KR", "Korean"},
        {"pl_PL", "Polish"},
        {"tr_TR", "Turkish"},
        {"nb_NO", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"zh_CN", "ChineseSimplified"},
        {"zh_TW", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"iw_IL", "Hebrew"},
        {"C", ""},
        {"POSIX", ""},
        {"", ""},
        {"xx_YY", ""},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Device::LanguageName(c.locale), c.name);
    }
}

TEST_F(DeviceTest, LanguageComesFromTheEnvironmentUnlessSet)
{
    struct EnvCase {
        const char* name;
        const char* language;  // LANGUAGE
        const char* lang;      // LANG
        const char* expected;
    };
    // A null pointer stands for a variable that is not set. In "xx_YY:fr_FR" the first entry has
    // no known name, so the search goes on to French.
    const EnvCase cases[] = {
        {"LANG alone", nullptr, "ru_RU.UTF-8", "Russian"},
        // SDL puts LANG first and the LANGUAGE list after it.
        {"LANG before LANGUAGE", "de_DE:en_US", "ru_RU.UTF-8", "Russian"},
        {"LANGUAGE alone", "de_DE:en_US", nullptr, "German"},
        {"unknown first, known next", "xx_YY:fr_FR", "C", "French"},
        {"C.UTF-8 has no locale", nullptr, "C.UTF-8", "English"},
        {"nothing set", nullptr, nullptr, "English"},
    };
    for (const EnvCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv env;
        // These two outrank LANG for messages, so a value from the developer's own shell would
        // decide the cases.
        env.Set("LC_ALL", nullptr);
        env.Set("LC_MESSAGES", nullptr);
        env.Set("LANGUAGE", c.language);
        env.Set("LANG", c.lang);
        EXPECT_EQ(Device::Language(), c.expected);
    }

    ScopedEnv env;
    env.Set("LANG", "ru_RU.UTF-8");
    // A language set by hand wins over the environment, and an empty one hands the choice back to
    // it.
    Device::SetLanguage("German");
    EXPECT_EQ(Device::Language(), "German");
    Device::SetLanguage("");
    EXPECT_EQ(Device::Language(), "Russian");
}

TEST_F(DeviceTest, EditorOnlyWithTheVariableSetToOne)
{
    struct EditorCase {
        const char* value;
        bool editor;
    };
    const EditorCase cases[] = {{"1", true}, {"0", false}, {"", false}, {"yes", false}, {nullptr, false}};
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        ScopedEnv env;
        env.Set("TEST_GAME_EDITOR", c.value);
        // An empty name switches the lookup off, so even the case with the value "1" is no editor
        // until the variable is named.
        Device::SetEditorVariable("");
        EXPECT_FALSE(Device::IsEditor()) << "no variable named";
        Device::SetEditorVariable("TEST_GAME_EDITOR");
        EXPECT_EQ(Device::IsEditor(), c.editor);
    }
}
