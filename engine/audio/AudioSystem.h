#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"

class AudioClip;
class AudioSource;

// The engine's audio: a fixed set of channels, the bookkeeping of what plays on each and for how long in
// game time, and the backend that makes it heard. It starts on the silent backend (tests and --headless
// stay there); the windowed game calls OpenDevice. The bookkeeping is the same on both backends: a voice
// ends when its clip's length of game time has passed since it started (pauses not counted), so tests
// step the clock and see exactly what a player would hear.
class AudioSystem final : public EngineService {
public:
    // The game's 21 concurrent effects plus the music, with room to spare.
    static constexpr int ChannelCount = 32;
    static constexpr int SampleRate = 44100;

    struct Voice {
        std::uint64_t id = 0;  // 0: the channel is free
        std::shared_ptr<const AudioClip> clip;
        const AudioSource* source = nullptr;
        float scale = 1.0f;   // the one-shot volume scale (1 for a main voice)
        float volume = 1.0f;  // the source volume at the moment, before mute
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        double startTime = 0.0;  // game time at which the clip would have started, pauses taken out
        double pausedAt = 0.0;   // elapsed seconds when paused
    };

    AudioSystem();
    ~AudioSystem() override;

    // Opens the sound device through SDL2_mixer. When that fails the audio subsystem is closed and opened
    // again on the fallback driver ("dummy"); when that fails too the silent backend stays. Either way one
    // info line says the game runs silently. Never throws. A second call does nothing.
    void OpenDevice();
    // The same on a thread of its own, so the first frame never waits for the sound card (a failed ALSA
    // open costs a tenth of a second before the fallback). The frame that finds it done moves the voices
    // to the device and writes the log line. A second call, or OpenDevice after it, does nothing.
    void OpenDeviceInBackground();
    // True from OpenDeviceInBackground until a frame has taken the device (or its failure) over.
    bool OpeningDevice() const { return _opening.joinable(); }
    // Waits for a background open and takes its result over at once.
    void FinishOpeningDevice();
    // The driver tried when the device does not open (tests force failures with a driver that does not exist).
    void SetFallbackDriver(std::string driver) { _fallbackDriver = std::move(driver); }
    bool DeviceOpened() const { return _deviceOpened; }
    bool IsSilent() const;
    std::string_view BackendName() const { return _backend->Name(); }
    AudioBackend& Backend() { return *_backend; }

    // Focus loss: everything holds where it is; resuming continues it. Game time does not pass meanwhile.
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }
    // All channels at volume 0 while muted; the bookkeeping goes on.
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }

    // For AudioSource. Play returns the new voice's id, or 0 when no channel is free (the play is dropped).
    std::uint64_t Play(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume, float scale,
                       bool loop, bool oneShot);
    void Stop(std::uint64_t voice);
    void StopAll(const AudioSource& source);
    void SetVoicePaused(std::uint64_t voice, bool paused);
    void SetSourceVolume(const AudioSource& source, float volume);
    // Sounding now: started, not ended, not stopped (a paused voice still counts as there, see VoicePaused).
    bool VoiceActive(std::uint64_t voice) const;
    bool VoicePaused(std::uint64_t voice) const;
    // Seconds into the clip (wrapping for a loop); 0 for a voice that is gone.
    float VoiceTime(std::uint64_t voice) const;

    // What the tests read.
    int ActiveVoiceCount() const;
    int ActiveVoiceCount(const AudioSource& source) const;
    // The voice on a channel, null when the channel is free.
    const Voice* ChannelVoice(int channel) const;
    // How many times a clip of that name was asked to play (dropped plays included), over the system's life.
    int PlayCount(std::string_view clipName) const;
    // Those counts for every clip name asked for so far.
    const std::map<std::string, int, std::less<>>& PlayCounts() const { return _playCounts; }
    // Plays that found no free channel.
    int DroppedCount() const { return _dropped; }

    void OnInput() override;

private:
    struct Opened {
        std::unique_ptr<AudioBackend> backend;  // null: no device, the silent backend stays
        std::string message;                    // the info line, empty when the device opened at once
    };
    static Opened Probe(const std::string& fallbackDriver);
    void Adopt(Opened opened);
    void ReleaseEnded();
    bool Ended(const Voice& voice) const;
    double Elapsed(const Voice& voice) const;
    Voice* Find(std::uint64_t voice);
    const Voice* Find(std::uint64_t voice) const;
    int ChannelOf(const Voice& voice) const;
    float Output(const Voice& voice) const;

    std::unique_ptr<AudioBackend> _backend;
    std::array<Voice, ChannelCount> _voices{};
    std::map<std::string, int, std::less<>> _playCounts;
    std::uint64_t _lastVoiceId = 0;
    int _dropped = 0;
    bool _paused = false;
    bool _muted = false;
    bool _deviceOpened = false;
    std::string _fallbackDriver = "dummy";
    std::thread _opening;
    std::atomic<bool> _opened{false};  // the thread has left its result in _openResult
    Opened _openResult;
};
