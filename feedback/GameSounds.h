#pragma once
#include <memory>

class AudioClip;

// The game's fifteen effects and its menu music, made in code: short, soft and easy to tell apart.
// Each clip is named after the SoundManager field it fills; the scenario runner counts plays by name.
class GameSounds {
public:
    struct Clips {
        std::shared_ptr<AudioClip> click;
        std::shared_ptr<AudioClip> pull;
        std::shared_ptr<AudioClip> pointPicked;
        std::shared_ptr<AudioClip> pop;
        std::shared_ptr<AudioClip> popGroup;
        std::shared_ptr<AudioClip> move;
        std::shared_ptr<AudioClip> gameOver;
        std::shared_ptr<AudioClip> wave;
        std::shared_ptr<AudioClip> coin;
        std::shared_ptr<AudioClip> buy;
        std::shared_ptr<AudioClip> notAllowed;
        std::shared_ptr<AudioClip> superPower;
        std::shared_ptr<AudioClip> bombScale;
        std::shared_ptr<AudioClip> dice;
        std::shared_ptr<AudioClip> bonusLost;
        // Stereo, made to loop: the end runs on into the beginning without a seam.
        std::shared_ptr<AudioClip> menuMusic;
    };

    static constexpr float MusicBeatsPerMinute = 96.0f;
    static constexpr int MusicBars = 4;  // of four beats: 10 s
    static constexpr float MusicPeak = 0.4f;

    // Built on first use and shared after that: clips never change, and every scene of a run (tests
    // build many) then pays for them once.
    static const Clips& Shared();
    static Clips Build();
};
