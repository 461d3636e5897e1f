#include <gtest/gtest.h>

#include "pieces/BombBlock.h"
#include "tests/board/TestBoard.h"

TEST(BombBlock, PulsesEveryOnePointFourSeconds)
{
    TestBoard board({".....", ".....", "..VB.", ".....", "....."});
    const Transform& bomb = board.BlockAt(1, 0)->transform();
    struct Sample {
        float at;
        float scale;
    };
    // The board's one set-up frame already ran the pulse's start; samples are from that moment on.
    const Sample samples[] = {{0.2f, 1.0f}, {0.4f, 0.92f}, {1.0f, 0.92f}, {1.4f, 0.92f}, {1.6f, 1.0f}, {1.8f, 0.92f}};
    float now = 0.0f;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.at);
        board.Advance(sample.at - now);
        now = sample.at;
        EXPECT_NEAR(bomb.LocalScale().x, sample.scale, 0.03f);
    }
}
