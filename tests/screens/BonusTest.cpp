/*
 * Builds a minimal canvas with one icon, gives it a bonus component without a target and advances
 * time to see it rise, fade and remove itself from its container.
 */
#include "screens/Bonus.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "screens/HudSprites.h"

TEST(UiBonus, WithoutATargetItRisesItsOffsetAndFadesInItsDurationThenGoes)
{
    using Kind = GameObject::TransformKind;
    Engine engine;
    engine.Service<UiSystem>();
    GameObject& root = GameObject::Create("Canvas", nullptr, Kind::Rect);
    root.AddComponent<Canvas>();
    GameObject& container = GameObject::Create("Container", root, Kind::Rect);
    container.TransformAs<RectTransform>().StretchToParent();
    GameObject& icon = GameObject::Create("Icon", container, Kind::Rect);
    auto& rect = icon.TransformAs<RectTransform>();
    rect.SetAnchoredPosition({300.0f, 500.0f});
    auto& image = icon.AddComponent<Image>();
    image.SetSprite(HudSprites::Crystal());
    icon.AddComponent<UI::Bonus>().SetImage(&image);

    engine.Frame();
    engine.Advance(0.5f);
    EXPECT_GT(rect.AnchoredPosition().y, 500.0f);
    EXPECT_LT(image.Alpha(), 1.0f);
    // Stops one step short of the full second, while the icon still exists and its position can be
    // read.
    engine.Advance(0.5f - engine.FixedStep());
    EXPECT_NEAR(rect.AnchoredPosition().y, 500.0f + UI::Bonus::_offset, 0.5f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 300.0f);
    // These steps pass the end and destroy the icon, so rect and image must not be used from here
    // on.
    engine.Advance(2 * engine.FixedStep());
    EXPECT_EQ(container.ChildCount(), 0u);
}
