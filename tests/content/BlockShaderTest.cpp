/*
 * Checks that a material made from the block shader has its properties with the expected defaults
 * and instance size, and that asking for the shader's name again adds no shader.
 */
#include "content/BlockShader.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"

TEST(BlockShader, ReadsTheBlocksValuesWithTheirDefaults)
{
    const Material block(BlockShader::Name());
    EXPECT_EQ(block.Shader(), "Block");
    for (const char* name :
         {"_BaseColor", "_PointColor", "_PointRadius", "_Point", "_EdgeVector", "_EdgeVisibility", "_Saturation"})
        EXPECT_TRUE(block.HasProperty(name)) << name;
    EXPECT_EQ(block.GetColor("_BaseColor"), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(block.GetFloat("_PointRadius"), 2.0f);
    EXPECT_EQ(block.GetVector("_EdgeVector"), glm::vec4(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(block.GetFloat("_Saturation"), 0.0f);
    EXPECT_FALSE(block.Transparent());
    // Per draw instance: the matrix and seven values.
    EXPECT_EQ(RenderFrame::InstanceFloats(block.ShaderIndex()), 16 + 7 * 4);
    // Asking again defines nothing new.
    const std::size_t shaders = Material::ShaderCount();
    EXPECT_STREQ(BlockShader::Name(), "Block");
    EXPECT_EQ(Material::ShaderCount(), shaders);
}
