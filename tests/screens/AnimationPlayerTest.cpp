#include "screens/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace {
// Sprites told apart by the part of the picture they show.
UiSprite Sprite(float index) { return UiSprite{nullptr, glm::vec2(index), glm::vec2(index + 1.0f)}; }

class AnimationPlayerTest : public ::testing::Test {
protected:
    AnimationPlayerTest()
    {
        GameObject& object = GameObject::Create("Gif", nullptr, GameObject::TransformKind::Rect);
        image = &object.AddComponent<Image>();
        player = &object.AddComponent<AnimationPlayer>();
        player->SetImage(image);
        player->SetSprites({Sprite(0), Sprite(1), Sprite(2)});
        engine.Frame();
    }
    // The index of the sprite shown.
    int Shown() const { return static_cast<int>(image->Sprite().uvMin.x); }

    Engine engine;
    Image* image = nullptr;
    AnimationPlayer* player = nullptr;
};

// With the default waits three sprites show for 1 s, 1 s and 2 s, and then again from the first.
TEST_F(AnimationPlayerTest, ThreeSpritesShowOneOneAndTwoSecondsThenRepeat)
{
    player->Play();
    const struct {
        float at;
        int sprite;
    } moments[] = {{0.5f, 0}, {1.5f, 1}, {2.5f, 2}, {3.5f, 2}, {4.5f, 0}, {5.5f, 1}, {7.5f, 2}, {8.5f, 0}};
    float now = 0.0f;
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.at);
        engine.Advance(moment.at - now);
        now = moment.at;
        EXPECT_EQ(Shown(), moment.sprite);
    }
}

TEST_F(AnimationPlayerTest, OneSpriteStaysAndStopKeepsWhatIsShown)
{
    player->SetSprites({Sprite(4)});
    player->Play();
    engine.Advance(5.0f);
    EXPECT_EQ(Shown(), 4);
    EXPECT_TRUE(player->IsPlaying());

    player->SetSprites({Sprite(0), Sprite(1), Sprite(2)});
    player->Play();
    engine.Advance(1.5f);
    player->StopPlaying();
    EXPECT_FALSE(player->IsPlaying());
    engine.Advance(5.0f);
    EXPECT_EQ(Shown(), 1);
}

// Playing again while playing starts over; it never leaves a second loop running that Stop can not reach.
TEST_F(AnimationPlayerTest, PlayingTwiceLeavesOneLoopThatStopEnds)
{
    player->Play();
    engine.Advance(1.5f);
    player->Play();
    EXPECT_EQ(Shown(), 0);
    engine.Advance(0.5f);
    player->StopPlaying();
    for (float at = 0.0f; at < 6.0f; at += 0.5f) {
        engine.Advance(0.5f);
        EXPECT_EQ(Shown(), 0) << "at " << at;
    }
}

TEST_F(AnimationPlayerTest, NoSpritesIsAnError)
{
    player->SetSprites({});
    EXPECT_THROW(player->Play(), std::out_of_range);
    EXPECT_FALSE(player->IsPlaying());
}
}

// With rounds set, the loop ends after them on the first sprite, and Play starts the rounds again.
TEST_F(AnimationPlayerTest, RoundsEndOnTheFirstSpriteAndPlayStartsThemAgain)
{
    player->SetRounds(2);
    player->Play();
    engine.Advance(7.5f);
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(player->IsPlaying());
    engine.Advance(1.0f);
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(player->IsPlaying());
    engine.Advance(10.0f);
    EXPECT_EQ(Shown(), 0);

    player->Play();
    engine.Advance(1.5f);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(player->IsPlaying());
}
