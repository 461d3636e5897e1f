#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSprite.h"

// A picture animation: shows its sprites one after another in an image, over and over. The first
// stays `_waitFirstTime`, each further one `_waitBetweenTime`, and the last `_waitLastTime` more.
// With a number of rounds set, it rests on the first sprite after that many.
class AnimationPlayer : public Component {
public:
    static constexpr float DefaultWait = 1.0f;

    // Starts the loop from the first sprite. A player that already plays starts over, so there is only
    // ever one loop, which StopPlaying stops. No sprites: std::out_of_range.
    void Play();
    // The image keeps the sprite it shows.
    void StopPlaying();
    bool IsPlaying() const { return _playingRoutine.IsRunning(); }

    // Scene settings.
    void SetImage(Image* image) { _image = image; }
    Image* GetImage() const { return _image.Get(); }
    void SetSprites(std::vector<UiSprite> sprites) { _sprites = std::move(sprites); }
    const std::vector<UiSprite>& Sprites() const { return _sprites; }
    void SetWaits(float first, float between, float last);
    // Rounds played before the player rests on the first sprite; 0 (the default): for ever.
    void SetRounds(int rounds) { _rounds = rounds; }

private:
    Routine PlayingRoutine();
    void Show(std::size_t index);

    Ref<Image> _image;
    std::vector<UiSprite> _sprites;
    WaitHandle _playingRoutine;
    float _waitFirstTime = DefaultWait;
    float _waitBetweenTime = DefaultWait;
    float _waitLastTime = DefaultWait;
    int _rounds = 0;
};
