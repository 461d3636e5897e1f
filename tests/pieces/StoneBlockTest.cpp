/*
 * Drives a single stone on an otherwise empty board through hits, mends and fades, and reads back
 * its state, saturation, mark opacity and crack. The tests keep two things apart: the health,
 * which decides what the next hit does, and the look, which can turn damaged or mended while the
 * health stays Whole. Animated changes are settled or advanced by simulated time before the look
 * is read, while health can be read right after a hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "pieces/StoneBlock.h"
#include "tests/board/TestBoard.h"

namespace {
// The middle character is cell (0, 0), so the stone one column to its right is at (1, 0).
constexpr TestBoard::Rows OneStone{".....", ".....", "..VS.", ".....", "....."};

// The cast is unchecked and relies on a layout such as OneStone, with a stone at (1, 0).
StoneBlock& Stone(TestBoard& board) { return static_cast<StoneBlock&>(*board.BlockAt(1, 0)); }
}

TEST(StoneBlock, FirstHitCracksForOneSecondSecondBreaks)
{
    TestBoard board(OneStone);
    StoneBlock& stone = Stone(board);
    const float took = board.Settle(stone.TakeDamage());
    EXPECT_EQ(stone.Health(), StoneBlock::State::Damaged);
    // Settle returns the simulated seconds the wait took; two frames of 1/60 s are allowed for the
    // stepping.
    EXPECT_NEAR(took, 1.0f, 2.0f / 60.0f);
    EXPECT_FLOAT_EQ(stone.Saturation(), 1.0f);
    EXPECT_NEAR(stone.CounterMaterial()->Color().w, 0.125f, 1e-4f);
    EXPECT_FALSE(board.Board().GetCellByPosition(1, 0)->IsEmpty());

    int popping = 0;
    // Subscribed after the first hit, so the count of one belongs to the breaking hit alone.
    stone.Popping.Add([&](Element&) { ++popping; });
    stone.TakeDamage();
    EXPECT_EQ(stone.Health(), StoneBlock::State::Broken);
    EXPECT_EQ(popping, 1);
}

TEST(StoneBlock, ACrackShowsWhileDamagedAndGoesWithAMend)
{
    TestBoard board(OneStone);
    StoneBlock& stone = Stone(board);
    const GameObject* crack = stone.gameObject().Find("Crack");
    ASSERT_NE(crack, nullptr);
    EXPECT_FALSE(crack->ActiveInHierarchy()) << "a whole stone shows no crack";
    board.Settle(stone.TakeDamage());
    EXPECT_FLOAT_EQ(stone.CrackShown(), 1.0f);
    EXPECT_TRUE(crack->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(crack->GetComponent<MeshRenderer>()->material().Color().w, 1.0f);
    // Fading the stone fades its crack with it.
    stone.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(crack->GetComponent<MeshRenderer>()->material().Color().w, 0.5f);
    stone.SetAlpha(1.0f);
    board.Settle(stone.Mend());
    EXPECT_FLOAT_EQ(stone.CrackShown(), 0.0f);
    EXPECT_FALSE(crack->ActiveInHierarchy());
}

TEST(StoneBlock, MendChangesOnlyTheLook)
{
    struct MendCase {
        const char* name;
        bool takeDamage;
        // The state after one more real hit, which tells whether the earlier damage was look or
        // health.
        StoneBlock::State afterNextHit;
    };
    const MendCase cases[] = {
        {"looks damaged, then mended: the next hit only cracks it", false, StoneBlock::State::Damaged},
        {"damaged for real: the next hit breaks it", true, StoneBlock::State::Broken},
    };
    for (const MendCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(OneStone);
        StoneBlock& stone = Stone(board);
        stone.DestructImmediate(c.takeDamage);
        EXPECT_FLOAT_EQ(stone.Saturation(), 1.0f);
        if (!c.takeDamage) {
            EXPECT_EQ(stone.Health(), StoneBlock::State::Whole);
            board.Settle(stone.Mend(1.0f));
            EXPECT_FLOAT_EQ(stone.Saturation(), 0.0f);
            EXPECT_NEAR(stone.CounterMaterial()->Color().w, 1.0f, 1e-4f);
            EXPECT_EQ(stone.Health(), StoneBlock::State::Whole);
        }
        stone.TakeDamage();
        EXPECT_EQ(stone.Health(), c.afterNextHit);
    }
}

TEST(StoneBlock, AlphaFadesTheBodyAndTheDimmedMark)
{
    TestBoard board(OneStone);
    StoneBlock& stone = Stone(board);
    stone.DestructImmediate(false);
    stone.SetAlpha(0.5f);
    // The dimmed mark's opacity is multiplied by the block's alpha: 0.125 * 0.5 = 0.0625.
    EXPECT_NEAR(stone.CounterMaterial()->Color().w, 0.0625f, 1e-4f);
}

TEST(StoneBlock, LookChangesTakeTheirDurationAndLeaveTheStateAlone)
{
    struct LookCase {
        const char* name;
        bool startDamagedLook;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        WaitHandle (*change)(StoneBlock&);
        float seconds;
        float saturation;
        float counterAlpha;
    };
    const LookCase cases[] = {
        {"Destruct() takes the animation duration", false, [](StoneBlock& s) { return s.Destruct(); }, 0.4f, 1.0f,
         0.125f},
        {"Destruct(2) takes two seconds", false, [](StoneBlock& s) { return s.Destruct(2.0f); }, 2.0f, 1.0f, 0.125f},
        {"Mend() takes the animation duration", true, [](StoneBlock& s) { return s.Mend(); }, 0.4f, 0.0f, 1.0f},
        {"Mend(0.5) takes half a second", true, [](StoneBlock& s) { return s.Mend(0.5f); }, 0.5f, 0.0f, 1.0f},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(OneStone);
        StoneBlock& stone = Stone(board);
        // A mend needs something to undo, so those cases start from the damaged look with the
        // health still Whole.
        if (c.startDamagedLook)
            stone.DestructImmediate(false);
        EXPECT_NEAR(board.Settle(c.change(stone)), c.seconds, 1.5f / 60.0f);
        board.GetEngine().Frame();
        EXPECT_FLOAT_EQ(stone.Saturation(), c.saturation);
        EXPECT_NEAR(stone.CounterMaterial()->Color().w, c.counterAlpha, 1e-4f);
        EXPECT_EQ(stone.Health(), StoneBlock::State::Whole);
    }
}

TEST(StoneBlock, BreakingShrinksTheMarkInHalfThePop)
{
    TestBoard board(OneStone);
    StoneBlock& stone = Stone(board);
    std::vector<MeshRenderer*> renderers;
    stone.gameObject().GetComponentsInChildren(renderers, true);
    // The mark's renderer is recognised by the address of its material, not by an equal color, so
    // a similar looking part cannot be taken for it.
    const auto mark = std::find_if(renderers.begin(), renderers.end(),
                                   [&](MeshRenderer* r) { return &r->material() == stone.CounterMaterial(); });
    ASSERT_NE(mark, renderers.end());
    Transform& counter = (*mark)->transform();

    // Applies real damage without waiting for the one-second crack, so the following hit goes
    // straight to the break.
    stone.DestructImmediate(true);
    const WaitHandle pop = stone.TakeDamage();
    EXPECT_EQ(stone.Health(), StoneBlock::State::Broken);
    // Half the 0.4 s pop, and the mark stops pulsing.
    board.Advance(0.2f + 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(counter.LocalScale().x, 0.0f);
    // At about 0.217 s the mark is at zero while the 0.4 s pop goes on; the reading 0.1 s later
    // would catch a pulse scaling it up again.
    EXPECT_TRUE(pop.IsRunning());
    board.Advance(0.1f);
    EXPECT_FLOAT_EQ(counter.LocalScale().x, 0.0f);
    board.Settle(pop);
    board.GetEngine().Frame();
    EXPECT_TRUE(board.Board().GetCellByPosition(1, 0)->IsEmpty());
}
