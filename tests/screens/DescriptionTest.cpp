/*
 * Wires a description bubble to a full-screen blocker button and follows it through one showing
 * and one hiding. Show activates the blocker and fades the bubble in, a click on the blocker calls
 * Hide, and the wait taken beforehand ends then. The blocker goes inactive only after the fade
 * out.
 */
#include "screens/Description.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "screens/HudSprites.h"

namespace {
using Kind = GameObject::TransformKind;

// The smallest set of objects a Description needs, wired by hand. The pointers refer to objects
// living in the engine, so they are valid only as long as it is.
struct Bubble {
    Bubble()
    {
        engine.Service<UiSystem>();
        GameObject& root = GameObject::Create("Canvas", nullptr, Kind::Rect);
        root.AddComponent<Canvas>();
        GameObject& blocker = GameObject::Create("Blocker", root, Kind::Rect);
        blocker.TransformAs<RectTransform>().StretchToParent();
        auto& blockerImage = blocker.AddComponent<Image>();
        button = &blocker.AddComponent<Button>();
        button->SetTargetGraphic(&blockerImage);
        button->SetInteractable(false);
        blocker.SetActive(false);
        GameObject& bubble = GameObject::Create("Bubble", root, Kind::Rect);
        group = &bubble.AddComponent<UiGroup>();
        group->SetAlpha(0.0f);
        image = &GameObject::Create("Icon", bubble, Kind::Rect).AddComponent<Image>();
        // The icon lies over the blocker and must not catch the tap meant for it.
        image->SetRaycastTarget(false);
        text = &GameObject::Create("Text", bubble, Kind::Rect).AddComponent<Text>();
        description = &root.AddComponent<Description>();
        description->SetParts(group, image, text, button);
        // The handler keeps a pointer to this Bubble, so the Bubble must not be moved or copied.
        button->OnClick().Add([this] { description->Hide(); });
        engine.Frame();
    }
    Engine engine;
    Button* button = nullptr;
    UiGroup* group = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Description* description = nullptr;
};

TEST(Description, ShowsThenATapAnywhereHidesIt)
{
    Bubble bubble;
    const WaitHandle hidden = bubble.description->WaitForHiding();
    bubble.description->Show(HudSprites::BombBlock(), "+5% more bombs come");
    EXPECT_TRUE(bubble.button->gameObject().ActiveSelf());
    // The blocker is active from the start but takes a tap only after the half second of fading
    // in, so an early tap can not close the bubble.
    EXPECT_FALSE(bubble.button->Interactable());
    EXPECT_EQ(bubble.text->String(), "+5% more bombs come");
    EXPECT_EQ(bubble.image->Sprite(), HudSprites::BombBlock());
    bubble.engine.Advance(0.5f + bubble.engine.FixedStep());
    EXPECT_FLOAT_EQ(bubble.group->Alpha(), 1.0f);
    EXPECT_TRUE(bubble.button->Interactable());
    EXPECT_FALSE(hidden.IsComplete());

    ASSERT_TRUE(UiDriver::Click("Blocker"));
    // Disabled at the tap itself, so a second tap during the fade out does nothing.
    EXPECT_FALSE(bubble.button->Interactable());
    // The wait ends one frame after the tap, not when the bubble has faded.
    bubble.engine.Frame();
    EXPECT_TRUE(hidden.IsComplete());
    bubble.engine.Advance(0.5f + bubble.engine.FixedStep());
    EXPECT_FLOAT_EQ(bubble.group->Alpha(), 0.0f);
    EXPECT_FALSE(bubble.button->gameObject().ActiveSelf());
    // Each wait takes one hiding: a new one waits for the next.
    EXPECT_FALSE(bubble.description->WaitForHiding().IsComplete());
}
}
