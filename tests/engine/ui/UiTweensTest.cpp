/*
 * Steps UI tweens through frames of chosen length and compares the values halfway and at the end,
 * then checks a tween whose target is destroyed on the way. Linear easing keeps the halfway values
 * easy to work out by hand. Several tweens run side by side on one panel, so they must not disturb
 * each other.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "tests/engine/ui/UiTestScene.h"

TEST(UiTweens, FadeColourMaterialAndFlexibleWidth)
{
    UiTestScene scene;
    GameObject& panel = scene.ImageBox("Panel", {0, 0}, {100, 100});
    UiGroup& group = panel.AddComponent<UiGroup>();
    Image& image = *panel.GetComponent<Image>();
    Text& text = scene.Box("Label", {0, 0}, {100, 100}, &panel).AddComponent<Text>();
    LayoutElement& element = panel.AddComponent<LayoutElement>();
    image.SetMaterialFloat("_Saturation", 0.0f);

    Tweens::Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(text, 0.5f, 1.0f).SetEase(Ease::Linear);
    Tweens::Color(image, {0, 1, 0, 1}, 1.0f).SetEase(Ease::Linear);
    Tweens::MaterialFloat(image, "_Saturation", 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::FlexibleWidth(element, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Half of the one-second length. The text goes from 1 towards 0.5 and stands at 0.75; the
    // image goes from white to green, so its red and blue stand at 0.5.
    scene.engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(text.Alpha(), 0.75f);
    EXPECT_EQ(image.Color(), glm::vec4(0.5f, 1, 0.5f, 1));
    EXPECT_FLOAT_EQ(image.Saturation(), 0.5f);
    EXPECT_FLOAT_EQ(element.FlexibleWidth(), 0.5f) << "an unset flexible width starts from 0";
    EXPECT_FLOAT_EQ(scene.ui.DrawList().quads.at(0).color.w, 0.5f) << "the group's alpha reaches the draw list";

    scene.engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(text.Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image.Saturation(), 1.0f);
    EXPECT_FLOAT_EQ(element.FlexibleWidth(), 1.0f);
}

TEST(UiTweens, DieWithTheirComponent)
{
    UiTestScene scene;
    GameObject& panel = scene.ImageBox("Panel", {0, 0}, {100, 100});
    UiGroup& group = panel.AddComponent<UiGroup>();
    bool completed = false;
    Tween fade = Tweens::Fade(group, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    EXPECT_TRUE(Tweens::IsTweening(group));
    scene.engine.Frame(0.25f);
    // Destroyed after a quarter of the second. The advance that follows is longer than the 0.75 s
    // left, so a tween still alive would have completed by then.
    GameObject::Destroy(&panel);
    scene.engine.Advance(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(fade.IsActive());
}
