#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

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
