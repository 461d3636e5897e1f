/*
 * Plays clips through SDL_mixer. Open starts SDL's audio and the mixer, then reads back the format
 * the device got, which later conversions aim for. Play asks ChunkFor for the clip's samples in
 * that format; ChunkFor converts a clip at its first use and keeps the result, so later plays cost
 * a lookup. The destructor takes things down in the reverse order.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>

#include "engine/audio/AudioClip.h"

namespace {
constexpr int DeviceFrequency = 44100;
constexpr int DeviceChannels = 2;
// About 12 ms per buffer: a pop must sound with the move that made it.
constexpr int DeviceBufferFrames = 512;

// Without a sound card ALSA writes a screen of its own errors to standard error before SDL reports the
// failure; we log that failure in one line, so ALSA's messages are dropped. SDL loads the same library.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
#ifdef __EMSCRIPTEN__
    // A page's sound goes through the browser, never ALSA.
    return;
#endif
    // The static makes this run once per process. The library handle is never closed, so the
    // handler set here is still in place when SDL opens ALSA.
    static const bool quieted = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa)
            return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (!setHandler)
            return false;
        setHandler(IgnoreAlsaError);
        return true;
    }();
    (void)quieted;
}

// Maps [0, 1] to the mixer's whole steps, 0 to 128: 0.5 gives 64, and 1.7 is cut to 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}

// Returns null with `error` filled in when the device does not open; an empty `driver` leaves the
// choice to SDL.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int channelCount, const std::string& driver,
                                                           std::string& error)
{
    // The override beats SDL_AUDIODRIVER in the environment; it is cleared again so a later open (another
    // engine in the same process) chooses afresh.
    if (!driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    QuietAlsa();
    bool opened = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
    } else if (Mix_OpenAudio(DeviceFrequency, AUDIO_S16SYS, DeviceChannels, DeviceBufferFrames) != 0) {
        error = Mix_GetError();
        // SDL counts the starts of a subsystem. Without this, a retry with another driver would
        // find audio already running and keep the old driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        opened = true;
    }
    if (!driver.empty())
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened)
        return nullptr;

    Mix_AllocateChannels(channelCount);
    DeviceFormat format;
    Uint16 sdlFormat = 0;
    // The device may run at another rate or channel count than asked, and raw chunks are played as
    // they are, so the real format is what counts.
    Mix_QuerySpec(&format.frequency, &sdlFormat, &format.channels);
    format.format = sdlFormat;
    const char* current = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(format, current ? current : ""));
}

MixerAudioBackend::~MixerAudioBackend()
{
    // Every channel stops first, because the mixer reads a chunk's samples for as long as a
    // channel plays it.
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : _chunks)
        Mix_FreeChunk(cached.chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Resamples by linear interpolation to 16-bit or float samples in native byte order, keeping the
// channel count or doubling mono to stereo. An empty result means the clip or format is not
// handled here.
std::vector<std::uint8_t> MixerAudioBackend::Convert(const AudioClip& clip, const DeviceFormat& format)
{
    const bool int16 = format.format == AUDIO_S16SYS;
    const bool float32 = format.format == AUDIO_F32SYS;
    const int from = clip.Channels();
    const int to = format.channels;
    if ((!int16 && !float32) || !(to == from || (from == 1 && to == 2)) || format.frequency <= 0 || clip.Frames() == 0)
        return {};
    const std::size_t inFrames = clip.Frames();
    // Rounded up so the clip's tail is kept: 100 frames from 44100 to 48000 Hz is 108.8, so 109.
    // The product is taken in 64 bits so long clips do not overflow.
    const auto outFrames = static_cast<std::size_t>(
        (static_cast<unsigned long long>(inFrames) * static_cast<unsigned>(format.frequency) + clip.SampleRate() - 1) /
        static_cast<unsigned>(clip.SampleRate()));
    const std::size_t sampleBytes = int16 ? sizeof(std::int16_t) : sizeof(float);
    std::vector<std::uint8_t> out(outFrames * static_cast<std::size_t>(to) * sampleBytes);
    const double step = static_cast<double>(clip.SampleRate()) / format.frequency;
    const float* in = clip.Samples().data();
    auto* out16 = reinterpret_cast<std::int16_t*>(out.data());
    auto* out32 = reinterpret_cast<float*>(out.data());
    std::size_t written = 0;
    for (std::size_t frame = 0; frame < outFrames; ++frame) {
        const double at = static_cast<double>(frame) * step;
        // From 22050 to 44100 Hz the step is 0.5, so output frame 3 sits at 1.5, halfway between
        // input frames 1 and 2. Past the last input frame both indices stop there and its value is
        // held.
        const std::size_t a = std::min(static_cast<std::size_t>(at), inFrames - 1);
        const std::size_t b = std::min(a + 1, inFrames - 1);
        const auto t = static_cast<float>(at - static_cast<double>(a));
        for (int channel = 0; channel < to; ++channel) {
            const int source = from == 1 ? 0 : channel;
            const float first = in[a * static_cast<std::size_t>(from) + static_cast<std::size_t>(source)];
            const float second = in[b * static_cast<std::size_t>(from) + static_cast<std::size_t>(source)];
            // The clamp also keeps the 16-bit result within ±32767, so the cast can not wrap.
            const float value = std::clamp(first + (second - first) * t, -1.0f, 1.0f);
            if (int16)
                out16[written++] = static_cast<std::int16_t>(std::lround(value * 32767.0f));
            else
                out32[written++] = value;
        }
    }
    return out;
}

// Returns null when the clip is empty or a step fails. A failure is not stored, so the next Play
// tries again.
Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip)
{
    if (auto it = _chunks.find(clip.get()); it != _chunks.end())
        return it->second.chunk;

    const std::vector<float>& samples = clip->Samples();
    if (samples.empty())
        return nullptr;
    // Our formats are converted in one pass; SDL's general converter takes the rest.
    if (std::vector<std::uint8_t> converted = Convert(*clip, _format); !converted.empty()) {
        // Mix_FreeChunk releases samples with SDL's allocator, so they are copied out of the
        // vector into memory from SDL_malloc.
        auto* buffer = static_cast<Uint8*>(SDL_malloc(converted.size()));
        if (!buffer)
            return nullptr;
        std::memcpy(buffer, converted.data(), converted.size());
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(converted.size()));
        if (!chunk) {
            SDL_free(buffer);
            return nullptr;
        }
        chunk->allocated = 1;  // Mix_FreeChunk frees the converted samples with the chunk
        _chunks.emplace(clip.get(), CachedChunk{clip, chunk});
        return chunk;
    }
    // Reached for what Convert turns down, such as a stereo clip on a mono device.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()), clip->SampleRate(), _format.format,
                           static_cast<Uint8>(_format.channels), _format.frequency);
    if (!stream)
        return nullptr;
    SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float)));
    // Without the flush the stream holds back the last samples, waiting for more input to resample
    // with.
    SDL_AudioStreamFlush(stream);
    const int available = SDL_AudioStreamAvailable(stream);
    Mix_Chunk* chunk = nullptr;
    if (available > 0) {
        auto* buffer = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(available)));
        // A failed allocation counts as -1 and takes the same way out as a failed read; SDL_free
        // accepts null.
        const int got = buffer ? SDL_AudioStreamGet(stream, buffer, available) : -1;
        chunk = got > 0 ? Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(got)) : nullptr;
        if (chunk)
            chunk->allocated = 1;  // Mix_FreeChunk frees the converted samples with the chunk
        else
            SDL_free(buffer);
    }
    SDL_FreeAudioStream(stream);
    if (chunk)
        _chunks.emplace(clip.get(), CachedChunk{clip, chunk});
    return chunk;
}

void MixerAudioBackend::Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop)
{
    // Halted before the chunk is looked up, so a clip that gives no chunk still silences what
    // played here.
    Mix_HaltChannel(channel);
    Mix_Chunk* chunk = clip ? ChunkFor(clip) : nullptr;
    if (!chunk)
        return;
    // Set before the start, so the clip does not begin at the volume the channel had before.
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::Stop(int channel) { Mix_HaltChannel(channel); }

void MixerAudioBackend::SetPaused(int channel, bool paused)
{
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void MixerAudioBackend::SetVolume(int channel, float volume) { Mix_Volume(channel, MixerVolume(volume)); }

// A paused channel still counts, since Mix_Playing does not look at pauses.
bool MixerAudioBackend::ChannelSounding(int channel) const { return Mix_Playing(channel) != 0; }
