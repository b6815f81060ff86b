#pragma once
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "engine/AudioDevice.h"

namespace engine::sdl {

// The audio sources' output through SDL_mixer. Each source playing its own clip holds a
// mixer channel; one-shots take any free channel. Without an audio device (a build
// machine, a muted container) nothing is heard and the sources behave as with the null
// device; that is logged once, not treated as an error.
class MixerAudioDevice : public AudioDevice {
public:
    MixerAudioDevice();
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    bool hasOutput() const { return _open; }

    void Play(int sourceId, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(int sourceId, const AudioClip& clip, float volume) override;
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override;
    void Pause(int sourceId, bool paused) override;
    bool IsPlaying(int sourceId) const override;

private:
    Mix_Chunk* Chunk(const AudioClip& clip);
    int FreeChannel();

    bool _open = false;
    NullAudioDevice _silent;
    std::map<std::string, Mix_Chunk*> _chunks;
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        bool loop = false;
    };
    std::map<int, Voice> _voices; // by source
};

} // namespace engine::sdl
