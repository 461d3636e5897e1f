/*
 * Covers a material's named values, from reading defaults to defining new shaders. A value can be
 * reached by its name or through a Property handle, and the tests write one way and read the other
 * to show that both meet in the same place. What a material has not set comes from its shader's
 * defaults, while the shader list itself is shared by the whole process. No window or GL context
 * is opened here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/TestShader.h"
#include "tests/support/AllocationCounter.h"

TEST(Material, ShaderPropertiesHaveDefaults)
{
    const Material block(GlowShader());
    for (const char* name :
         {"_BaseColor", "_PointColor", "_PointRadius", "_Point", "_EdgeVector", "_EdgeVisibility", "_Saturation"})
        EXPECT_TRUE(block.HasProperty(name)) << name;
    // Nothing has been set on this material, so these values come from the shader's own property
    // list.
    EXPECT_EQ(block.GetColor("_BaseColor"), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(block.GetFloat("_PointRadius"), 2.0f);
    EXPECT_EQ(block.GetVector("_EdgeVector"), glm::vec4(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(block.GetFloat("_Saturation"), 0.0f);

    // A lit material has no "_Saturation" to fade.
    const Material lit(Material::LitShader);
    EXPECT_TRUE(lit.HasProperty("_BaseColor"));
    EXPECT_FALSE(lit.HasProperty("_Saturation"));
}

TEST(Material, ValuesAreSetAndReadByName)
{
    Material material(GlowShader());
    material.SetColor("_PointColor", {1.0f, 0.35f, 0.2f, 1.0f});
    material.SetVector("_Point", {1, 2, 3, 0});
    material.SetFloat("_EdgeVisibility", 0.8f);
    // Without a name, SetColor writes "_BaseColor", as the last two colour checks show.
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
    // Neither set nor known to the shader, a float reads as zero and does not throw.
    EXPECT_FLOAT_EQ(material.GetFloat("_Unknown"), 0.0f);

    auto texture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    // A texture that was never set reads as null, so callers have to check before using it.
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);
    material.SetTexture("_MainTex", texture);
    EXPECT_EQ(material.GetTexture("_MainTex"), texture);
}

TEST(Material, CopiesAreIndependentInstances)
{
    Material shared(GlowShader(), "block");
    shared.SetFloat("_Saturation", 0.25f);
    // The copy takes the values and the name but gets an Id of its own, so the two can be told
    // apart although both are called "block".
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
    // Either cause is enough: a base colour with alpha below 1, as here, or a shader that blends
    // by itself, as the sprite shader does below with no colour set.
    material.SetColor({1, 1, 1, 0.5f});
    EXPECT_TRUE(material.Transparent());
    EXPECT_TRUE(Material(Material::SpriteShader).Transparent());
}

TEST(Material, UnknownShaderFails)
{
    EXPECT_THROW(Material("Standard"), std::invalid_argument);
    Material material;
    EXPECT_THROW(material.SetShader("Nope"), std::invalid_argument);
    // The failed SetShader changed nothing: the material still has the lit shader it was
    // default-constructed with.
    EXPECT_EQ(material.Shader(), Material::LitShader);
}

TEST(MaterialProperty, ANameResolvesToOneSlotForEveryMaterial)
{
    const Material::Property offset("_Offset");
    // Handles compare by the name they stand for, so one made on the spot equals one kept since
    // earlier, and both give the same slot.
    EXPECT_EQ(Material::Property("_Offset"), offset);
    EXPECT_EQ(Material::Property("_Offset").Slot(), offset.Slot());
    EXPECT_NE(Material::Property("_Emission"), offset);
    EXPECT_EQ(offset.Name(), "_Offset");
    EXPECT_EQ(Material::BaseColor(), Material::Property("_BaseColor"));
    // A name first met now gets a slot of its own.
    const Material::Property fresh("_NeverSeenBefore");
    EXPECT_EQ(Material::Property("_NeverSeenBefore"), fresh);
    EXPECT_NE(fresh, offset);
}

TEST(MaterialProperty, WritesThroughAHandleAndByNameMeetInOneValue)
{
    const Material::Property offset("_Offset");
    const Material::Property emission("_Emission");
    const Material::Property stray("_NotInAnyShader");
    Material lit(Material::LitShader);
    // Unset, a handle reads the shader's default like a name does.
    EXPECT_EQ(lit.GetColor(emission), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(lit.HasProperty(emission));
    EXPECT_FALSE(lit.HasProperty(stray));

    lit.SetVector(offset, {1, 2, 3, 0});
    EXPECT_EQ(lit.GetVector("_Offset"), glm::vec4(1, 2, 3, 0));
    lit.SetColor("_Emission", {0.5f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(lit.GetColor(emission), glm::vec4(0.5f, 0.0f, 0.0f, 1.0f));
    // No shader declares this name, yet a value written through its handle is kept and can be read
    // back by name.
    lit.SetFloat(stray, 7.0f);
    EXPECT_FLOAT_EQ(lit.GetFloat("_NotInAnyShader"), 7.0f);

    // A copy carries the values; a material that never set one still reads its default.
    const Material copy(lit);
    EXPECT_EQ(copy.GetVector(offset), glm::vec4(1, 2, 3, 0));
    EXPECT_FLOAT_EQ(copy.GetFloat(stray), 7.0f);
    EXPECT_EQ(Material(Material::LitShader).GetColor(emission), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The handle is the same for both shaders, but the default belongs to the shader. The lit one
    // gives black with alpha 1; the unlit one does not supply that default, so all four parts are
    // zero.
    EXPECT_EQ(Material(Material::UnlitShader).GetColor(emission), glm::vec4(0.0f)) << "not the unlit shader's";

    const auto texture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    lit.SetTexture(Material::MainTex(), texture);
    EXPECT_EQ(lit.GetTexture("_MainTex"), texture);
    EXPECT_EQ(lit.GetTexture(Material::Property("_OtherTex")), nullptr);
}

TEST(MaterialProperty, WritingThroughAHandleAllocatesNothing)
{
    const Material::Property offset("_Offset");
    const Material::Property inversion("_Inversion");
    Material lit(Material::LitShader);
    // Each value is written once before the counter starts, so any storage a first write needs is
    // not counted. Only repeated writes have to be free of allocations.
    lit.SetVector(offset, glm::vec4(0.0f));
    lit.SetFloat(inversion, 0.0f);
    lit.SetColor("_Emission", glm::vec4(0.0f));
    AllocationCounter counter;
    for (int frame = 0; frame < 100; ++frame) {
        lit.SetVector(offset, glm::vec4(static_cast<float>(frame)));
        lit.SetFloat(inversion, 0.01f * static_cast<float>(frame));
        // By name too: the name is looked up, never copied.
        lit.SetColor("_Emission", glm::vec4(0.5f));
    }
    EXPECT_EQ(counter.Count(), 0);
    // The loop's last frame is 99, so the writes that were counted did take effect.
    EXPECT_EQ(lit.GetVector(offset), glm::vec4(99.0f));
}

TEST(Material, DefinedShadersAreNamedByMaterials)
{
    using Type = Material::PropertyType;
    // The list of shaders outlives a single test, so the count is compared with what it was at the
    // start and not with a fixed number.
    const std::size_t before = Material::ShaderCount();
    // The final true marks the shader as blended. Its base colour defaults to alpha 1, so the
    // Transparent() check below can only pass because of that flag.
    const Material::ShaderDefinition veil{
        "TestVeil",
        {{"_BaseColor", Type::Color, glm::vec4(1.0f)}, {"_Depth", Type::Float, glm::vec4(0.5f)}},
        "void main() { outColor = vP0; }\n",
        true};
    const std::size_t index = Material::DefineShader(veil);
    EXPECT_EQ(Material::ShaderCount(), before + 1);
    // The same definition again is the same shader.
    EXPECT_EQ(Material::DefineShader(veil), index);
    EXPECT_EQ(Material::ShaderCount(), before + 1);
    // One slot for each property listed: "_BaseColor" and "_Depth".
    EXPECT_EQ(Material::PropertySlots(index), 2);

    const Material material("TestVeil");
    EXPECT_EQ(material.ShaderIndex(), index);
    EXPECT_FLOAT_EQ(material.GetFloat("_Depth"), 0.5f);
    EXPECT_TRUE(material.Transparent());
    EXPECT_EQ(Material(Material::SpriteShader).ShaderIndex(), Material::SpriteShaderIndex);
}

TEST(Material, BadShaderDefinitionsFail)
{
    using Type = Material::PropertyType;
    const Material::PropertyInfo base{"_BaseColor", Type::Color, glm::vec4(1.0f)};
    // The base colour takes a slot too: with the limit of 9 named in the message, adding 9 more
    // values makes 10, one too many.
    std::vector<Material::PropertyInfo> tooMany{base};
    for (int i = 0; i < Material::MaxPropertySlots; ++i)
        tooMany.push_back({"_Value" + std::to_string(i), Type::Float, glm::vec4(0.0f)});
    struct BadCase {
        const char* name;
        Material::ShaderDefinition definition;
        const char* message;
    };
    // The messages are compared word for word, so rewording one in DefineShader means changing it
    // here as well.
    const BadCase cases[] = {
        {"a taken name, other values",
         {Material::LitShader, {base}, "void main() {}\n", false},
         "Shader already defined differently"},
        {"no properties", {"TestEmpty", {}, "void main() {}\n", false}, "A shader's first property is _BaseColor"},
        {"base colour not first",
         {"TestLate", {{"_Point", Type::Vector, glm::vec4(0.0f)}, base}, "void main() {}\n", false},
         "A shader's first property is _BaseColor"},
        {"ten slots", {"TestWide", tooMany, "void main() {}\n", false}, "A shader reads at most 9 values"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Material::ShaderCount();
        try {
            Material::DefineShader(c.definition);
            // Reached only when nothing was thrown; without it a definition wrongly accepted would
            // slip past the message check.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // A refused definition leaves no entry behind, so the indices of the other shaders stay as
        // they were.
        EXPECT_EQ(Material::ShaderCount(), before);
    }
}
