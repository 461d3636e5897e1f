/*
 * Runs one long scenario over each skin of the game's catalogue that has a power builder: idle,
 * pay, use the power, then change to another skin. A busy board with soft blocks, whole and
 * damaged stones and shards gives the effects something to work on, and its consistency is checked
 * after each stage.
 */
#include "powers/PowerBuilders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "powers/SuperPower.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
// Names of the skins that have a template, which a skin gets only when a builder is registered for
// its power class.
std::vector<std::string> BuiltSkins()
{
    std::vector<std::string> names;
    for (const SkinData& skin : SkinnedBoard::GameSkins().Skins())
        if (skin.Template())
            names.push_back(skin.Name());
    return names;
}
}

TEST(PowerBuilders, EverySkinWithABuilderIdlesPaysRunsAndGoesCleanly)
{
    const std::vector<std::string> skins = BuiltSkins();
    // The loop below visits only skins that have a builder, so one that lost its builder would be
    // skipped silently without this list.
    for (const char* mine : {"voxel", "dice", "ligo", "hypnosis", "wheel", "checker", "burger", "rubick", "rainbow"})
        EXPECT_NE(std::find(skins.begin(), skins.end(), mine), skins.end()) << mine;
    for (const std::string& name : skins) {
        SCOPED_TRACE(name);
        SkinnedBoard board({"bS..B", ".b*.s", "..V..", "S.bb.", "B...b"});
        board.Wear(name);
        Voxel& voxel = board.GetVoxel();
        // The model is drawn, opaque, under the voxel's mount.
        std::vector<MeshRenderer*> meshes;
        board.Power().gameObject().GetComponentsInChildren(meshes, true);
        EXPECT_GE(meshes.size(), 1u);
        // Long enough for every idle flourish to have played at least once.
        board.Advance(26.0f);
        EXPECT_EQ(board.Inconsistencies(), "");

        const int penalty = SkinnedBoard::Skin(name).Penalty();
        // Three points more than the price, looked up the same way as the skin that Wear puts on.
        board.SetScore(penalty + 3);
        board.Settle(voxel.UseSuperPower());
        board.Advance(2.0f);
        EXPECT_TRUE(voxel.SuperPowerCompleted());
        EXPECT_EQ(voxel.SuperpowerUsedTimes(), 1);
        EXPECT_EQ(board.Inconsistencies(), "");
        EXPECT_NEAR(voxel.transform().Position().y, 0.0f, 1e-3f);
        // Fatal on a mismatch, because the next line reads the first banner.
        ASSERT_EQ(board.Banners().size(), 1u);
        EXPECT_EQ(board.Banners()[0].code, name + " skin power short");

        // Taking the skin off mid-idle leaves nothing of it running.
        board.Advance(7.0f);
        // The replacement must differ from the skin being tested, so that there is a real change
        // of model.
        board.Wear(name == "voxel" ? "dice" : "voxel");
        board.Advance(30.0f);
        EXPECT_EQ(board.Inconsistencies(), "");
        // A single child under the mount means the old model is gone and only the new one hangs
        // there.
        EXPECT_EQ(voxel.SkinOffset()->Children().size(), 1u);
    }
}
