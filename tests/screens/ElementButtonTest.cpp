/*
 * Builds a small canvas by hand, with a hint bubble and one line that holds an icon and a percent,
 * and checks that ShowHint on the line passes its sprite and the joined text to the Description.
 * SetParts connects the objects before the first frame. The blocker starts inactive, so finding it
 * active at the end is a result of the hint.
 */
#include "screens/ElementButton.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "localisation/LocalizationManager.h"
#include "screens/Description.h"
#include "screens/HudSprites.h"

TEST(ElementButton, HintShowsTheLinesIconWithItsPercentAndTheLocalisedText)
{
    using Kind = GameObject::TransformKind;
    Engine engine;
    engine.Service<UiSystem>();
    // The expected text is read through LocalizationManager::Instance(), so the component is
    // created before anything looks up a key.
    GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    GameObject& root = GameObject::Create("Canvas", nullptr, Kind::Rect);
    root.AddComponent<Canvas>();
    GameObject& blocker = GameObject::Create("Blocker", root, Kind::Rect);
    auto& button = blocker.AddComponent<Button>();
    blocker.SetActive(false);
    GameObject& bubble = GameObject::Create("Bubble", root, Kind::Rect);
    auto& group = bubble.AddComponent<UiGroup>();
    auto& bubbleImage = GameObject::Create("Icon", bubble, Kind::Rect).AddComponent<Image>();
    auto& bubbleText = GameObject::Create("Text", bubble, Kind::Rect).AddComponent<Text>();
    auto& description = root.AddComponent<Description>();
    description.SetParts(&group, &bubbleImage, &bubbleText, &button);

    GameObject& line = GameObject::Create("BombLine", root, Kind::Rect);
    auto& icon = line.AddComponent<Image>();
    icon.SetSprite(HudSprites::BombBlock());
    auto& percent = GameObject::Create("Percent", line, Kind::Rect).AddComponent<Text>();
    percent.SetText("+2.5%");
    auto& element = line.AddComponent<ElementButton>();
    element.SetParts(&icon, &percent, &description);
    engine.Frame();

    element.ShowHint("perk bomb");
    // Percent, one space, then the translation. The expectation asks the manager for the same key,
    // so it does not depend on the wording of the translation.
    EXPECT_EQ(bubbleText.String(), "+2.5% " + LocalizationManager::Instance().GetText("perk bomb"));
    EXPECT_EQ(bubbleImage.Sprite(), HudSprites::BombBlock());
    EXPECT_TRUE(blocker.ActiveSelf());
}
