#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"

namespace engine {

// The sound output behind the audio sources. Each source has a stable id; a source plays
// at most one clip of its own (looped or not) and any number of one-shots mixed over it.
// The window backend installs the SDL_mixer device; otherwise a null device is used.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(int sourceId, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void PlayOneShot(int sourceId, const AudioClip& clip, float volume) = 0;
    virtual void Stop(int sourceId) = 0;
    virtual void SetVolume(int sourceId, float volume) = 0;
    virtual void Pause(int sourceId, bool paused) = 0;
    // False once a clip that does not loop has ended (or never started).
    virtual bool IsPlaying(int sourceId) const = 0;

    static AudioDevice& Current();
    // Installs `device` (none: the null device).
    static void SetCurrent(std::shared_ptr<AudioDevice> device);
};

// Plays nothing; a source's clip counts as playing until it is stopped.
class NullAudioDevice : public AudioDevice {
public:
    void Play(int sourceId, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(int sourceId, const AudioClip& clip, float volume) override;
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override;
    void Pause(int sourceId, bool paused) override;
    bool IsPlaying(int sourceId) const override;

private:
    std::vector<int> _playing;
};

} // namespace engine
