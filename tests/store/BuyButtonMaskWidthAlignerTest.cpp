/*
 * Builds a button at three widths, runs the aligner on a mask inside it, and checks by geometry
 * that the mask's rounded corners stay within the button's half-circle ends.
 */
#include "store/BuyButtonMaskWidthAligner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "tests/engine/ui/UiTestScene.h"

TEST(BuyButtonMaskWidthAligner, TheShineStaysInsideTheButtonsRoundedEndsAtAnyWidth)
{
    constexpr float height = 150.0f;
    constexpr float radius = height * 0.5f;  // the button's ends are half circles
    constexpr float shineRadius = 28.0f;
    for (const float width : {620.0f, 400.0f, 900.0f}) {
        SCOPED_TRACE(width);
        UiTestScene scene;
        GameObject& button = scene.Box("BuyButton", {0, 0}, {width, height});
        GameObject& mask = GameObject::Create("Mask", button, GameObject::TransformKind::Rect);
        auto& rect = mask.TransformAs<RectTransform>();
        rect.SetAnchorMin({0.5f, 1.0f});
        rect.SetAnchorMax({0.5f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        // The mask starts at the size that fits a 620 wide button, so widths 400 and 900 pass only
        // if Align really changes it.
        rect.SetSizeDelta({620.0f - 2.0f * BuyButtonMaskWidthAligner::Inset, 62.0f});
        rect.SetAnchoredPosition({0.0f, -10.0f});
        auto& aligner = mask.AddComponent<BuyButtonMaskWidthAligner>();
        aligner.SetButton(&button);
        aligner.Align();

        const RectTransform::Rect shine = rect.GetRect();
        EXPECT_NEAR(shine.size.x, width - 2.0f * BuyButtonMaskWidthAligner::Inset, 0.01f);
        // In the button's frame, centred: each rounded corner of the shine lies inside the button's end.
        const float left = -shine.size.x * 0.5f;
        const float top = height * 0.5f - 10.0f;
        const float bottom = top - shine.size.y;
        for (const float x : {left + shineRadius, -left - shineRadius})
            for (const float y : {top - shineRadius, bottom + shineRadius}) {
                // Finds the nearest point on the line between the centres of the two end circles;
                // at width 400 they sit at -125 and 125. A corner circle of radius 28 lies inside
                // one of radius 75 when their centres are at most 47 apart.
                const float end = std::clamp(x, -width * 0.5f + radius, width * 0.5f - radius);
                EXPECT_LE(std::hypot(x - end, y), radius - shineRadius + 0.01f) << "a corner at " << x << "," << y;
            }
    }
}
