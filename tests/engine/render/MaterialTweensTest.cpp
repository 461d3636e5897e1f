/*
 * Runs material tweens by advancing an engine by hand, so the time passed is exact and no frame
 * has to be drawn. It checks values midway and at the end, and what happens when the material is
 * destroyed first.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/tween/Ease.h"
#include "tests/engine/render/TestShader.h"

TEST(MaterialTweens, AnimateNamedValues)
{
    Engine engine;
    auto material = std::make_shared<Material>(GlowShader());
    material->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Tweens::MaterialFloat(*material, "_Saturation", 1.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::MaterialFade(*material, "_BaseColor", 0.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::MaterialColor(*material, "_PointColor", {1, 0, 0, 1}, 0.5f).SetEase(Ease::Linear);
    // Half of the 0.5 seconds with linear easing: saturation goes from 0 to about 0.5 and alpha
    // from 1 to about 0.5.
    engine.Advance(0.25f);
    EXPECT_NEAR(material->GetFloat("_Saturation"), 0.5f, 0.05f);
    EXPECT_NEAR(material->Color().w, 0.5f, 0.05f);
    // Fading leaves the colour itself alone.
    EXPECT_FLOAT_EQ(material->Color().x, 0.2f);
    // Now 0.75 seconds in, past the end: the values stop exactly on their targets and do not
    // overshoot.
    engine.Advance(0.5f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Saturation"), 1.0f);
    EXPECT_FLOAT_EQ(material->Color().w, 0.0f);
    EXPECT_EQ(material->GetColor("_PointColor"), glm::vec4(1, 0, 0, 1));
}

TEST(MaterialTweens, AGoneMaterialIsLeftAlone)
{
    Engine engine;
    auto material = std::make_shared<Material>(Material::LitShader);
    Tweens::MaterialColor(*material, glm::vec4(0.0f), 1.0f);
    engine.Advance(0.1f);
    // Drops the owner with the tween a tenth done; the next Advance must not write to the
    // destroyed material.
    material.reset();
    engine.Advance(1.0f);
    SUCCEED();

    // No shared_ptr owns this one, and its shader has no "_Saturation". The refusal comes from the
    // call itself, not from a later Advance.
    Material loose(Material::LitShader);
    EXPECT_THROW(Tweens::MaterialFloat(loose, "_Saturation", 1.0f, 1.0f), std::invalid_argument);
}
