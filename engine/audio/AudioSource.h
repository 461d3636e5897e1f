#pragma once
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"

class AudioClip;

// Plays clips through the engine's AudioSystem. The source has one main voice (Play / Stop / Pause,
// its clip, looping) and any number of one-shot voices (PlayOneShot) that run to their end. The source's
// volume scales all its voices, those already sounding included. Disabling or destroying the source
// stops all its voices.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // A new clip takes effect at the next Play; what sounds now goes on.
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }

    float Volume() const { return _volume; }
    // Clamped to [0, 1]; applies at once to every voice of this source.
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    // Takes effect at the next Play (the device can not change a sounding voice's looping).
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    // When set, the clip starts each time the source becomes enabled in an active object (the menu music),
    // or at its first frame when the setting came after that.
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    // Starts the clip from its beginning on the main voice (restarting it if it sounds). Nothing
    // happens without a clip.
    void Play();
    // Stops the main voice and every one-shot of this source.
    void Stop();
    // Holds the main voice where it is; Play restarts it, UnPause resumes it.
    void Pause();
    void UnPause();
    // The main voice sounds (started, not paused, not ended). One-shots do not count.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds of game time into the main voice's clip (0 when nothing plays).
    float time() const;

    // Plays the clip once on a voice of its own at volume × volumeScale; the main voice is untouched.
    // A null clip is ignored.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _playedSinceEnable = false;
    std::uint64_t _mainVoice = 0;  // the AudioSystem's voice id, 0 when none
};
