/*
 * Holds the one installed sound device, starting with a silent one, and implements that silent
 * device as a list of playing source ids.
 */
#include "engine/AudioDevice.h"

#include <algorithm>

namespace engine {
namespace {
std::shared_ptr<AudioDevice>& Installed() {
    static std::shared_ptr<AudioDevice> device = std::make_shared<NullAudioDevice>();
    return device;
}
} // namespace

AudioDevice& AudioDevice::Current() { return *Installed(); }

void AudioDevice::SetCurrent(std::shared_ptr<AudioDevice> device) {
    // The slot is never left null, which lets Current dereference it unchecked.
    Installed() = device ? std::move(device) : std::make_shared<NullAudioDevice>();
}

void NullAudioDevice::Play(int sourceId, const AudioClip&, bool, float) {
    // Keeps each id at most once, however often a source restarts.
    if (!IsPlaying(sourceId)) {
        _playing.push_back(sourceId);
    }
}
void NullAudioDevice::PlayOneShot(int, const AudioClip&, float) {}
void NullAudioDevice::Stop(int sourceId) { std::erase(_playing, sourceId); }
void NullAudioDevice::SetVolume(int, float) {}
void NullAudioDevice::Pause(int, bool) {}
bool NullAudioDevice::IsPlaying(int sourceId) const {
    return std::find(_playing.begin(), _playing.end(), sourceId) != _playing.end();
}

} // namespace engine
