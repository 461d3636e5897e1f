/*
 * Draws an Image through a real engine frame and reads back the resulting UiQuad for its texture,
 * UVs, saturation and corner radius; a second test expects a logic_error when the object has no
 * rect transform.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

TEST(Image, SpriteSaturationAndCorners)
{
    UiTestScene scene;
    scene.ui.SetScreenSize({540, 960});
    GameObject& object = scene.ImageBox("Skin", {0, 0}, {400, 100});
    Image& image = *object.GetComponent<Image>();
    // Four by two pixels at four bytes each. The sprite takes the right half, so its preferred
    // size is 2 by 2.
    auto texture = std::make_shared<Texture>(4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255), "skin");
    image.SetSprite(UiSprite{texture, {0.5f, 0}, {1, 1}});
    image.SetCornerRadius(30);
    image.SetCornerRoundness(2);
    image.SetMaterialFloat("_Saturation", 1.5f);
    EXPECT_FLOAT_EQ(image.Saturation(), 1.0f);
    image.SetMaterialFloat("_Saturation", 0.25f);
    EXPECT_FLOAT_EQ(image.PreferredWidth(), 2.0f);
    EXPECT_FLOAT_EQ(image.PreferredHeight(), 2.0f);

    scene.engine.Frame();
    const UiQuad& quad = scene.ui.DrawList().quads.at(0);
    EXPECT_EQ(quad.texture, texture.get());
    EXPECT_EQ(quad.uvMin, glm::vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(quad.saturation, 0.25f);
    // 30 × 2 = 60 units is 30 pixels at half scale, cut to half the height.
    EXPECT_FLOAT_EQ(quad.cornerRadius, 25.0f) << "60 units is more than half the 50-pixel height";
    EXPECT_FALSE(quad.alphaMask);

    image.SetCornerRoundness(0.5f);
    scene.engine.Frame();
    EXPECT_FLOAT_EQ(scene.ui.DrawList().quads.at(0).cornerRadius, 7.5f) << "30 units × 0.5 at half scale";
}

TEST(Image, NeedsARectTransform)
{
    Engine engine;
    GameObject& plain = GameObject::Create("Plain");
    EXPECT_THROW(plain.AddComponent<Image>(), std::logic_error);
}
