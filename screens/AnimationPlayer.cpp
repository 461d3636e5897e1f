/*
 * Steps an image through a list of sprites in one routine, whose handle Play replaces and
 * StopPlaying stops.
 */
#include "screens/AnimationPlayer.h"

#include <stdexcept>

void AnimationPlayer::SetWaits(float first, float between, float last)
{
    _waitFirstTime = first;
    _waitBetweenTime = between;
    _waitLastTime = last;
}

void AnimationPlayer::Play()
{
    if (_sprites.empty())
        throw std::out_of_range("AnimationPlayer has no sprites to play");
    // A second loop would keep running under the first's handle: StopPlaying could never reach it.
    _playingRoutine.Stop();
    _playingRoutine = StartRoutine(PlayingRoutine());
}

void AnimationPlayer::StopPlaying() { _playingRoutine.Stop(); }

void AnimationPlayer::Show(std::size_t index)
{
    if (Image* image = _image.Get())
        image->SetSprite(_sprites.at(index));
}

Routine AnimationPlayer::PlayingRoutine()
{
    // Zero or fewer rounds never end. With three sprites and all waits at 1 a round takes 4
    // seconds, as the last sprite stays for two waits; a single sprite stays for the first and
    // last waits.
    for (int round = 0; _rounds <= 0 || round < _rounds; ++round) {
        Show(0);
        co_await Wait::Seconds(_waitFirstTime);
        for (std::size_t i = 1; i < _sprites.size(); ++i) {
            Show(i);
            co_await Wait::Seconds(_waitBetweenTime);
        }
        co_await Wait::Seconds(_waitLastTime);
    }
    Show(0);
}
