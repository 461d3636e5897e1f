/*
 * Pulses one cell of a real board to its wave color, moves the clock forward by hand and compares
 * the cell's material color with its wave and default colors.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "pieces/Cell.h"
#include "tests/board/TestBoard.h"

namespace {
glm::vec4 ColorOf(const Cell& cell) { return cell.GetComponent<MeshRenderer>()->material().Color(); }

bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-3f))); }
}

TEST(Cell, WavePulseResetsThreeSecondsAfterItsLastPulse)
{
    TestBoard board({".....", ".....", "..V..", ".....", "....."});
    Cell& cell = *board.Board().GetCellByPosition(1, 1);
    cell.AnimateToWaveColor(0.1f);
    board.Advance(0.2f);
    EXPECT_TRUE(Near(ColorOf(cell), cell.WaveColor()));
    // A second pulse a second later puts the reset off.
    board.Advance(0.8f);
    cell.AnimateToWaveColor(0.1f);
    // The first pulse is 6.3 s old after this step and the second 5.3 s, so a reset still counted
    // from the first would already show the default color.
    board.Advance(5.3f);
    EXPECT_FALSE(Near(ColorOf(cell), cell.DefaultColor()));
    board.Advance(1.0f);
    EXPECT_TRUE(Near(ColorOf(cell), cell.DefaultColor()));
}
