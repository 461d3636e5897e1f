#include "localisation/Localizator.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/scene/GameObject.h"
#include "localisation/LocalizationManager.h"

TEST(Localizator, FillsItsTextWhenItStarts)
{
    Folders::SetDataFolder(QUARRION_TEST_DATA_DIR);
    Device::SetLanguage("Russian");
    {
        Engine engine;
        GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
        GameObject& label = GameObject::Create("Label", nullptr, GameObject::TransformKind::Rect);
        auto& text = label.AddComponent<Text>();
        auto& localizator = label.AddComponent<Localizator>();
        localizator.SetText(&text);
        localizator.SetCode("locked");
        EXPECT_EQ(text.String(), "");
        engine.Frame();
        EXPECT_EQ(text.String(), "Взаперти!");
    }
    Device::Reset();
    Folders::Reset();
}
