#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/support/AllocationCounter.h"

TEST(Material, ShaderPropertiesHaveDefaults)
{
    const Material block(Material::BlockShader);
    for (const char* name : {"_BaseColor", "_PointColor", "_PointRadius", "_Point", "_EdgeVector", "_EdgeVisibility", "_Saturation"})
        EXPECT_TRUE(block.HasProperty(name)) << name;
    EXPECT_EQ(block.GetColor("_BaseColor"), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(block.GetFloat("_PointRadius"), 2.0f);
    EXPECT_EQ(block.GetVector("_EdgeVector"), glm::vec4(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(block.GetFloat("_Saturation"), 0.0f);

    // A stone's counter mark is lit, not a block: it has no "_Saturation" to fade.
    const Material lit(Material::LitShader);
    EXPECT_TRUE(lit.HasProperty("_BaseColor"));
    EXPECT_FALSE(lit.HasProperty("_Saturation"));
}

TEST(Material, ValuesAreSetAndReadByName)
{
    Material material(Material::BlockShader);
    material.SetColor("_PointColor", {1.0f, 0.35f, 0.2f, 1.0f});
    material.SetVector("_Point", {1, 2, 3, 0});
    material.SetFloat("_EdgeVisibility", 0.8f);
    material.SetColor({0.5f, 0.5f, 0.5f, 0.25f});
    EXPECT_EQ(material.GetColor("_PointColor"), glm::vec4(1.0f, 0.35f, 0.2f, 1.0f));
    EXPECT_EQ(material.GetVector("_Point"), glm::vec4(1, 2, 3, 0));
    EXPECT_FLOAT_EQ(material.GetFloat("_EdgeVisibility"), 0.8f);
    EXPECT_EQ(material.Color(), glm::vec4(0.5f, 0.5f, 0.5f, 0.25f));
    EXPECT_EQ(material.GetColor("_BaseColor"), material.Color());

    // A name the shader does not read is kept, but the shader still does not claim it.
    material.SetFloat("_Inversion", 1.0f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Inversion"), 1.0f);
    EXPECT_FALSE(material.HasProperty("_Inversion"));
    EXPECT_FLOAT_EQ(material.GetFloat("_Unknown"), 0.0f);

    auto texture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);
    material.SetTexture("_MainTex", texture);
    EXPECT_EQ(material.GetTexture("_MainTex"), texture);
}

TEST(Material, CopiesAreIndependentInstances)
{
    Material shared(Material::BlockShader, "block");
    shared.SetFloat("_Saturation", 0.25f);
    Material own(shared);
    own.SetFloat("_Saturation", 1.0f);
    EXPECT_FLOAT_EQ(shared.GetFloat("_Saturation"), 0.25f);
    EXPECT_FLOAT_EQ(own.GetFloat("_Saturation"), 1.0f);
    EXPECT_NE(own.Id(), shared.Id());
    EXPECT_EQ(own.Name(), "block");
}

TEST(Material, TransparentWhenFadedOrBlended)
{
    Material material(Material::LitShader);
    EXPECT_FALSE(material.Transparent());
    material.SetColor({1, 1, 1, 0.5f});
    EXPECT_TRUE(material.Transparent());
    EXPECT_TRUE(Material(Material::SpriteShader).Transparent());
}

TEST(Material, UnknownShaderFails)
{
    EXPECT_THROW(Material("Standard"), std::invalid_argument);
    Material material;
    EXPECT_THROW(material.SetShader("Nope"), std::invalid_argument);
    EXPECT_EQ(material.Shader(), Material::LitShader);
}

TEST(MaterialProperty, ANameResolvesToOneSlotForEveryMaterial)
{
    const Material::Property point("_Point");
    EXPECT_EQ(Material::Property("_Point"), point);
    EXPECT_EQ(Material::Property("_Point").Slot(), point.Slot());
    EXPECT_NE(Material::Property("_PointColor"), point);
    EXPECT_EQ(point.Name(), "_Point");
    EXPECT_EQ(Material::BaseColor(), Material::Property("_BaseColor"));
    // A name first met now gets a slot of its own, after the shaders' names.
    const Material::Property fresh("_NeverSeenBefore");
    EXPECT_EQ(Material::Property("_NeverSeenBefore"), fresh);
    EXPECT_NE(fresh, point);
}

TEST(MaterialProperty, WritesThroughAHandleAndByNameMeetInOneValue)
{
    const Material::Property point("_Point");
    const Material::Property radius("_PointRadius");
    const Material::Property stray("_NotInAnyShader");
    Material block(Material::BlockShader);
    // Unset, a handle reads the shader's default like a name does.
    EXPECT_FLOAT_EQ(block.GetFloat(radius), 2.0f);
    EXPECT_TRUE(block.HasProperty(radius));
    EXPECT_FALSE(block.HasProperty(stray));

    block.SetVector(point, {1, 2, 3, 0});
    EXPECT_EQ(block.GetVector("_Point"), glm::vec4(1, 2, 3, 0));
    block.SetFloat("_PointRadius", 0.5f);
    EXPECT_FLOAT_EQ(block.GetFloat(radius), 0.5f);
    block.SetFloat(stray, 7.0f);
    EXPECT_FLOAT_EQ(block.GetFloat("_NotInAnyShader"), 7.0f);

    // A copy carries the values; a material that never set one still reads its default.
    const Material copy(block);
    EXPECT_EQ(copy.GetVector(point), glm::vec4(1, 2, 3, 0));
    EXPECT_FLOAT_EQ(copy.GetFloat(stray), 7.0f);
    EXPECT_FLOAT_EQ(Material(Material::BlockShader).GetFloat(radius), 2.0f);
    EXPECT_EQ(Material(Material::LitShader).GetVector(point), glm::vec4(0.0f));

    const auto texture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    block.SetTexture(Material::MainTex(), texture);
    EXPECT_EQ(block.GetTexture("_MainTex"), texture);
    EXPECT_EQ(block.GetTexture(Material::Property("_OtherTex")), nullptr);
}

TEST(MaterialProperty, WritingThroughAHandleAllocatesNothing)
{
    const Material::Property point("_Point");
    const Material::Property saturation("_Saturation");
    Material block(Material::BlockShader);
    block.SetVector(point, glm::vec4(0.0f));
    block.SetFloat(saturation, 0.0f);
    block.SetFloat("_EdgeVisibility", 0.0f);
    AllocationCounter counter;
    for (int frame = 0; frame < 100; ++frame) {
        block.SetVector(point, glm::vec4(static_cast<float>(frame)));
        block.SetFloat(saturation, 0.01f * static_cast<float>(frame));
        // By name too: the name is looked up, never copied.
        block.SetFloat("_EdgeVisibility", 0.5f);
    }
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(block.GetVector(point), glm::vec4(99.0f));
}
