/*
 * Plays clips on SDL2_mixer channels and hands out voice numbers for them. Start decodes a clip
 * once into chunks_, finds or frees a channel and ties a new voice number to it; the other calls
 * look the channel up by that number. A number whose channel has since been reused finds nothing,
 * so late calls for it do no harm.
 */
#include "engine/audio/sdl_mixer_device.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/sdl/sdl_mixer.h"

namespace engine {
namespace {
constexpr int kChannels = 32;
// Rounds to the mixer's 0 to 128 scale: 0.3 gives 38.4, so 38.
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is fetched before the shutdown calls; what was opened so far is then closed
        // in reverse.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerDevice> d(new SdlMixerDevice());
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&d->frequency_, &format, &channels);
    // The device may open with another format than asked for, so the size is taken from what it
    // reports: 16 bits in stereo make 4 bytes per frame.
    d->bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    d->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kChannels)));
    return d;
}

SdlMixerDevice::~SdlMixerDevice() {
    Mix_HaltChannel(-1);
    // Partial chunks point into the samples of the full ones, so they are released before chunks_
    // is freed.
    for (size_t i = 0; i < channels_.size(); ++i) Release(static_cast<int>(i));
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerDevice::description() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return fmt::format("{} Hz, {} channels, driver {}", frequency_, channels_.size(), driver ? driver : "?");
}

Mix_Chunk* SdlMixerDevice::ChunkFor(const AudioClip& clip) {
    if (clip.isSilent()) return nullptr;
    auto it = chunks_.find(clip.path());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path().c_str());
    if (!chunk) Log::Error("Audio: can't decode '{}': {}", clip.path(), Mix_GetError());
    // A failed decode is stored as null too, so the error is logged once per path.
    chunks_[clip.path()] = chunk;
    return chunk;
}

int SdlMixerDevice::ChannelOf(int voice) const {
    // Numbers start at 1; 0 is what Start returns when nothing plays.
    if (voice <= 0) return -1;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice == voice) return static_cast<int>(i);
    return -1;
}

void SdlMixerDevice::Release(int channel) {
    Channel& c = channels_[static_cast<size_t>(channel)];
    // The channel must stop reading the partial chunk before it is freed. Freeing it leaves the
    // shared samples alone.
    if (c.partial) {
        Mix_HaltChannel(channel);
        Mix_FreeChunk(c.partial);
    }
    c = Channel{};
}

int SdlMixerDevice::Start(const AudioClip& clip, float startSeconds, bool loop, float volume, int priority) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk || bytesPerFrame_ <= 0) return 0;
    Mix_Chunk* partial = nullptr;
    if (startSeconds > 0.f && !loop) {
        // Cuts at a whole frame, or the left and right samples would swap: 0.1 s at 44100 Hz and 4
        // bytes per frame is byte 17640. Looping sounds start at the beginning, since a cut chunk
        // would repeat just its tail.
        Uint32 offset = static_cast<Uint32>(startSeconds * frequency_) * static_cast<Uint32>(bytesPerFrame_);
        if (offset >= chunk->alen) return 0;
        partial = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
    }
    Mix_Chunk* play = partial ? partial : chunk;
    int ch = -1;
    for (size_t i = 0; i < channels_.size() && ch < 0; ++i)
        if (!Mix_Playing(static_cast<int>(i))) ch = static_cast<int>(i);
    if (ch < 0) {
        // Every channel is busy: the least important voice gives way to a more important one.
        int worst = -1;
        for (size_t i = 0; i < channels_.size(); ++i)
            if (channels_[i].priority > priority && (worst < 0 || channels_[i].priority > channels_[static_cast<size_t>(worst)].priority))
                worst = static_cast<int>(i);
        // Equal priority does not displace: with every channel at 128, a new sound at 128 is
        // dropped and one at 100 takes the first channel.
        if (worst < 0) {
            if (partial) Mix_FreeChunk(partial);
            return 0;
        }
        ch = worst;
    }
    Mix_HaltChannel(ch);
    // A sound that ended by itself leaves its record behind, so its partial chunk is freed here,
    // on reuse.
    Release(ch);
    if (Mix_PlayChannel(ch, play, loop ? -1 : 0) < 0) {
        if (partial) Mix_FreeChunk(partial);
        return 0;
    }
    Mix_Volume(ch, MixVolume(volume));
    Channel& c = channels_[static_cast<size_t>(ch)];
    c.voice = nextVoice_++;
    c.priority = priority;
    c.partial = partial;
    return c.voice;
}

void SdlMixerDevice::Stop(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    Release(ch);
}

void SdlMixerDevice::SetPaused(int voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void SdlMixerDevice::SetVolume(int voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

}  // namespace engine
