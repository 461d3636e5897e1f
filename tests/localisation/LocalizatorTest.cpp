/*
 * Checks that a label's text is looked up from its code in the device's language on the first
 * frame, with a new engine, LocalizationManager and label built for each case once Device has been
 * given the language.
 */
#include "localisation/Localizator.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "localisation/LocalizationManager.h"

TEST(Localizator, FillsItsTextWhenItStarts)
{
    struct Case {
        const char* language;
        const char* code;
        const char* shown;
    };
    const Case cases[] = {
        {"Russian", "locked", "Взаперти!"},
        {"English", "locked", "Locked in!"},
        {"German", "choose skin", "Choose"},
        // A code the file lacks shows itself rather than an empty label.
        {"Russian", "no such label", "no such label"},
    };
    Folders::SetAssetsFolder(QUARRION_TEST_ASSETS_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.code);
        Device::SetLanguage(c.language);
        Engine engine;
        GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
        GameObject& label = GameObject::Create("Label", nullptr, GameObject::TransformKind::Rect);
        auto& text = label.AddComponent<Text>();
        auto& localizator = label.AddComponent<Localizator>();
        localizator.SetText(&text);
        localizator.SetCode(c.code);
        EXPECT_EQ(text.String(), "");
        engine.Frame();
        EXPECT_EQ(text.String(), c.shown);
    }
    // Device and Folders are set through static calls and so outlast the engines, which end with
    // each pass of the loop; without these resets, tests run later in the same process would
    // inherit them.
    Device::Reset();
    Folders::Reset();
}
