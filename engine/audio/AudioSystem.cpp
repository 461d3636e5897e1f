/*
 * Keeps a table of voices, one slot per backend channel, and passes each change on to the backend.
 * A voice's index is its channel number, and id 0 marks a free slot. Whether a voice has ended is
 * worked out from game time and not asked of the backend, so the backend can be exchanged while
 * voices run. OnInput takes over a device opened on the thread, then frees ended slots. Until that
 * happens an ended voice may still hold its slot, which is why the queries test Ended themselves.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include <SDL_thread.h>


#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

AudioSystem::AudioSystem() : _backend(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem()
{
    // The thread writes to members of this object, and destroying a joinable std::thread
    // terminates the program, so it is joined before anything else.
    if (_opening.joinable())
        _opening.join();
    for (int channel = 0; channel < ChannelCount; ++channel)
        if (_voices[static_cast<std::size_t>(channel)].id != 0)
            _backend->Stop(channel);
}

// Touches no member, so it can run on the opening thread while the system goes on using its voices
// and current backend.
AudioSystem::Opened AudioSystem::Probe(const std::string& fallbackDriver)
{
    std::string error;
    auto mixer = MixerAudioBackend::Open(ChannelCount, "", error);
    if (mixer)
        return {std::move(mixer), {}};
    // No sound card (a server, a container): the dummy driver keeps the mixer and its timing without
    // a device; if even that fails, the silent backend carries on. The game never stops for sound.
    std::string fallbackError;
    mixer = MixerAudioBackend::Open(ChannelCount, fallbackDriver, fallbackError);
    if (mixer)
        return {std::move(mixer), "No audio device (" + error + "): the game runs silently"};
    return {nullptr, "No audio device (" + error + "; " + fallbackError + "): the game runs silently"};
}

void AudioSystem::OpenDevice()
{
    if (_deviceOpened)
        return;
    // Set before the attempt, so a failed open counts too and is not tried again.
    _deviceOpened = true;
    Adopt(Probe(_fallbackDriver));
}

void AudioSystem::OpenDeviceInBackground()
{
    if (_deviceOpened)
        return;
    _deviceOpened = true;
    // SDL's audio subsystem is touched by this thread alone until the result is taken over.
    _opening = std::thread([this, fallback = _fallbackDriver] {
        // Uses the captured copy of the driver name, since SetFallbackDriver may change the member
        // meanwhile.
        _openResult = Probe(fallback);
        // SDL keeps its error text per thread and frees it only for threads it made itself.
        SDL_TLSCleanup();
        // Pairs with the acquire load in OnInput: a frame that reads true also sees the finished
        // _openResult.
        _opened.store(true, std::memory_order_release);
    });
}

void AudioSystem::FinishOpeningDevice()
{
    if (!_opening.joinable())
        return;
    // Waits if the thread still runs, and makes its writes visible here, so the flag can be reset
    // with relaxed order. Afterwards the thread is no longer joinable, and a second call returns
    // at the top.
    _opening.join();
    _opened.store(false, std::memory_order_relaxed);
    Adopt(std::move(_openResult));
}

void AudioSystem::Adopt(Opened opened)
{
    if (!opened.message.empty())
        Log::Info(opened.message);
    // The voices are left undisturbed on the backend they have.
    if (!opened.backend)
        return;

    // Whatever sounds already moves to the device, from the start of its clip.
    for (int channel = 0; channel < ChannelCount; ++channel)
        _backend->Stop(channel);
    _backend = std::move(opened.backend);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const Voice& voice = _voices[static_cast<std::size_t>(channel)];
        if (voice.id != 0) {
            _backend->Play(channel, voice.clip, Output(voice), voice.loop);
            // Play starts the channel sounding, so a pause of the voice or of the whole system has
            // to be applied again.
            if (voice.paused || _paused)
                _backend->SetPaused(channel, true);
        }
    }
}

bool AudioSystem::IsSilent() const { return dynamic_cast<const SilentAudioBackend*>(_backend.get()) != nullptr; }

void AudioSystem::SetPaused(bool paused)
{
    if (paused == _paused)
        return;
    _paused = paused;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const Voice& voice = _voices[static_cast<std::size_t>(channel)];
        // A voice paused on its own is already held, and must stay held when the system resumes.
        if (voice.id != 0 && !voice.paused)
            _backend->SetPaused(channel, paused);
    }
}

void AudioSystem::SetMuted(bool muted)
{
    if (muted == _muted)
        return;
    _muted = muted;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const Voice& voice = _voices[static_cast<std::size_t>(channel)];
        // Muting changes the volume and stops nothing, so unmuting brings a voice back at the
        // point it has reached.
        if (voice.id != 0)
            _backend->SetVolume(channel, Output(voice));
    }
}

std::uint64_t AudioSystem::Play(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume,
                                float scale, bool loop, bool oneShot)
{
    if (!clip)
        return 0;
    // Counted before a channel is sought, so dropped plays are included.
    ++_playCounts[clip->Name()];
    // Voices that ended since the last OnInput give up their channels now, or this play could be
    // dropped for want of one.
    ReleaseEnded();
    for (int channel = 0; channel < ChannelCount; ++channel) {
        Voice& voice = _voices[static_cast<std::size_t>(channel)];
        if (voice.id != 0)
            continue;
        voice = Voice{};
        // Ids count up and are not reused, so an old id can not reach a later voice on the same
        // channel.
        voice.id = ++_lastVoiceId;
        voice.clip = clip;
        voice.source = &source;
        voice.scale = scale;
        voice.volume = volume;
        // An empty clip is not looped: a looping voice does not end by itself and would hold its
        // channel until stopped, while unlooped it is over at once.
        voice.loop = loop && clip->Frames() > 0;
        voice.oneShot = oneShot;
        voice.startTime = Time::TimeAsDouble();
        _backend->Play(channel, voice.clip, Output(voice), voice.loop);
        if (_paused)
            _backend->SetPaused(channel, true);
        return voice.id;
    }
    ++_dropped;
    return 0;
}

void AudioSystem::Stop(std::uint64_t voiceId)
{
    if (Voice* voice = Find(voiceId)) {
        // The channel is derived from the voice's place in the table, and the backend is told
        // before the slot is cleared.
        _backend->Stop(ChannelOf(*voice));
        *voice = Voice{};
    }
}

void AudioSystem::StopAll(const AudioSource& source)
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        Voice& voice = _voices[static_cast<std::size_t>(channel)];
        if (voice.id != 0 && voice.source == &source) {
            _backend->Stop(channel);
            voice = Voice{};
        }
    }
}

void AudioSystem::SetVoicePaused(std::uint64_t voiceId, bool paused)
{
    Voice* voice = Find(voiceId);
    if (!voice || voice->paused == paused || Ended(*voice))
        return;
    // Pausing stores the elapsed time, and resuming shifts the start by the length of the pause. A
    // voice started at 2 and paused at 5 keeps 3; resumed at 10 it gets the start time 7, so 3
    // seconds have still elapsed.
    const double now = Time::TimeAsDouble();
    if (paused) {
        voice->pausedAt = now - voice->startTime;
    } else {
        voice->startTime = now - voice->pausedAt;
    }
    voice->paused = paused;
    // While the whole system is paused the channel is held already; the later resume goes by the
    // voice's own flag.
    if (!_paused)
        _backend->SetPaused(ChannelOf(*voice), paused);
}

void AudioSystem::SetSourceVolume(const AudioSource& source, float volume)
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        Voice& voice = _voices[static_cast<std::size_t>(channel)];
        if (voice.id != 0 && voice.source == &source) {
            // Only the source's share changes; a one-shot keeps its own scale, which Output
            // multiplies in.
            voice.volume = volume;
            _backend->SetVolume(channel, Output(voice));
        }
    }
}

bool AudioSystem::VoiceActive(std::uint64_t voiceId) const
{
    const Voice* voice = Find(voiceId);
    return voice && !Ended(*voice);
}

bool AudioSystem::VoicePaused(std::uint64_t voiceId) const
{
    const Voice* voice = Find(voiceId);
    return voice && !Ended(*voice) && voice->paused;
}

float AudioSystem::VoiceTime(std::uint64_t voiceId) const
{
    const Voice* voice = Find(voiceId);
    if (!voice || Ended(*voice))
        return 0.0f;
    const double elapsed = Elapsed(*voice);
    const double length = voice->clip->Length();
    // Five seconds into a 2 second loop gives 1. The length test avoids fmod by zero, which would
    // give NaN.
    return static_cast<float>(voice->loop && length > 0.0 ? std::fmod(elapsed, length) : elapsed);
}

int AudioSystem::ActiveVoiceCount() const
{
    int count = 0;
    for (const Voice& voice : _voices)
        if (voice.id != 0 && !Ended(voice))
            ++count;
    return count;
}

int AudioSystem::ActiveVoiceCount(const AudioSource& source) const
{
    int count = 0;
    for (const Voice& voice : _voices)
        if (voice.id != 0 && voice.source == &source && !Ended(voice))
            ++count;
    return count;
}

const AudioSystem::Voice* AudioSystem::ChannelVoice(int channel) const
{
    if (channel < 0 || channel >= ChannelCount)
        return nullptr;
    const Voice& voice = _voices[static_cast<std::size_t>(channel)];
    // An ended voice still in its slot is reported as a free channel.
    return voice.id != 0 && !Ended(voice) ? &voice : nullptr;
}

int AudioSystem::PlayCount(std::string_view clipName) const
{
    const auto it = _playCounts.find(clipName);
    return it == _playCounts.end() ? 0 : it->second;
}

void AudioSystem::OnInput()
{
    // Not in the first frame: moving the voices converts their clips, and that frame must not wait.
    if (Time::FrameCount() > 1 && _opened.load(std::memory_order_acquire))
        FinishOpeningDevice();
    ReleaseEnded();
}

// Clears the slots without telling the backend; the next Play on a channel replaces whatever is
// left there.
void AudioSystem::ReleaseEnded()
{
    for (Voice& voice : _voices)
        if (voice.id != 0 && Ended(voice))
            voice = Voice{};
}

double AudioSystem::Elapsed(const Voice& voice) const
{
    // A paused voice's time stands still, so it can not end while paused.
    return voice.paused ? voice.pausedAt : Time::TimeAsDouble() - voice.startTime;
}

// A clip of length L started at t has ended at the first moment at which at least L has passed, within
// the clock's tolerance: a half-second clip started at 0 is over after thirty steps of 1/60 s.
bool AudioSystem::Ended(const Voice& voice) const
{
    if (voice.loop)
        return false;
    return Elapsed(voice) + Time::Epsilon >= voice.clip->Length();
}

AudioSystem::Voice* AudioSystem::Find(std::uint64_t voiceId)
{
    // Free slots have id 0, so without this test 0 would match the first free channel.
    if (voiceId == 0)
        return nullptr;
    for (Voice& voice : _voices)
        if (voice.id == voiceId)
            return &voice;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(std::uint64_t voiceId) const
{
    return const_cast<AudioSystem*>(this)->Find(voiceId);
}

// Works by address, so the voice must be an element of _voices; a copy would give a meaningless
// channel.
int AudioSystem::ChannelOf(const Voice& voice) const { return static_cast<int>(&voice - _voices.data()); }

// The product is not capped: volume 0.5 at scale 0.4 gives 0.2, and volume 1 at scale 1.5 gives
// 1.5.
float AudioSystem::Output(const Voice& voice) const { return _muted ? 0.0f : voice.volume * voice.scale; }
