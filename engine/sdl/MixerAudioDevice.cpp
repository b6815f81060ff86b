/*
 * Plays clips on SDL_mixer channels for sources known by an id. The constructor opens the output
 * once; when that fails, _open stays false and the play, stop, volume, pause and query calls go to
 * _silent instead. Play records the channel in _voices, which is how Stop, SetVolume, Pause and
 * IsPlaying find it later; PlayOneShot records nothing, so those calls cannot reach its sound.
 * Loaded clips stay in _chunks by path until the destructor frees them.
 */
#include "engine/sdl/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::sdl {
namespace {
constexpr const char* NoOutputMessage = "No audio output, sounds are silent: ";
constexpr const char* ClipFailedMessage = "Cannot read sound ";
constexpr int StartChannels = 16;

// Maps 0..1 to the mixer's 0..128 and limits values outside that range: 0.5 gives 64, 1.7 gives
// 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

MixerAudioDevice::MixerAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string(NoOutputMessage) + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string(NoOutputMessage) + Mix_GetError());
        // SDL counts subsystem starts, so the one above is undone here; the destructor does
        // nothing while _open is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(StartChannels);
    _open = true;
}

MixerAudioDevice::~MixerAudioDevice() {
    if (!_open) {
        return;
    }
    // Channels must stop before their chunks are freed, and the chunks must go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::Chunk(const AudioClip& clip) {
    if (clip.path().empty()) {
        return nullptr; // the clip's missing file was logged when it was loaded
    }
    auto it = _chunks.find(clip.path());
    if (it == _chunks.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(clip.path().c_str());
        if (!chunk) {
            Log::Error(std::string(ClipFailedMessage) + clip.path() + ": " + Mix_GetError());
        }
        // A failed load is stored as null too, so the file is not read and logged again at the
        // next play.
        it = _chunks.emplace(clip.path(), chunk).first;
    }
    return it->second;
}

int MixerAudioDevice::FreeChannel() {
    int count = Mix_AllocateChannels(-1);
    for (int c = 0; c < count; ++c) {
        // A source keeps its channel even after its clip has ended, until Stop; otherwise a later
        // SetVolume or Pause for that source would hit another sound.
        bool reserved =
            std::any_of(_voices.begin(), _voices.end(), [c](auto& v) { return v.second.channel == c; });
        if (!reserved && !Mix_Playing(c)) {
            return c;
        }
    }
    // With 16 channels, none of them free, this grows to 32 and returns 16, the first new index.
    Mix_AllocateChannels(count * 2);
    return count;
}

void MixerAudioDevice::Play(int sourceId, const AudioClip& clip, bool loop, float volume) {
    if (!_open) {
        _silent.Play(sourceId, clip, loop, volume);
        return;
    }
    Stop(sourceId);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) {
        return;
    }
    int channel = FreeChannel();
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        return;
    }
    _voices[sourceId] = {channel, chunk, loop};
}

void MixerAudioDevice::PlayOneShot(int sourceId, const AudioClip& clip, float volume) {
    if (!_open) {
        _silent.PlayOneShot(sourceId, clip, volume);
        return;
    }
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) {
        return;
    }
    int channel = FreeChannel();
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void MixerAudioDevice::Stop(int sourceId) {
    if (!_open) {
        _silent.Stop(sourceId);
        return;
    }
    auto it = _voices.find(sourceId);
    if (it != _voices.end()) {
        Mix_HaltChannel(it->second.channel);
        _voices.erase(it);
    }
}

void MixerAudioDevice::SetVolume(int sourceId, float volume) {
    if (!_open) {
        _silent.SetVolume(sourceId, volume);
        return;
    }
    if (auto it = _voices.find(sourceId); it != _voices.end()) {
        Mix_Volume(it->second.channel, MixVolume(volume));
    }
}

void MixerAudioDevice::Pause(int sourceId, bool paused) {
    if (!_open) {
        _silent.Pause(sourceId, paused);
        return;
    }
    if (auto it = _voices.find(sourceId); it != _voices.end()) {
        if (paused) {
            Mix_Pause(it->second.channel);
        } else {
            Mix_Resume(it->second.channel);
        }
    }
}

bool MixerAudioDevice::IsPlaying(int sourceId) const {
    if (!_open) {
        return _silent.IsPlaying(sourceId);
    }
    auto it = _voices.find(sourceId);
    // Mix_Playing also counts a paused channel, so a paused source still reports true.
    return it != _voices.end() && Mix_Playing(it->second.channel) &&
           Mix_GetChunk(it->second.channel) == it->second.chunk;
}

} // namespace engine::sdl
