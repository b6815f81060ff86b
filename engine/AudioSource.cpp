/*
 * Forwards a component's playback to the current audio device under an id unique to the source,
 * applying mute and volume on the way.
 */
#include "engine/AudioSource.h"

#include "engine/AudioDevice.h"
#include "engine/Math.h"

namespace engine {

int AudioSource::NextId() {
    static int next = 0;
    return ++next;
}

void AudioSource::SetVolume(float volume) {
    _volume = Clamp01(volume);
    // Mute sends 0 to the device but keeps `_volume` for later.
    AudioDevice::Current().SetVolume(_id, mute ? 0.0f : _volume);
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    _started = true;
    AudioDevice::Current().Play(_id, *clip, loop, mute ? 0.0f : _volume);
}

void AudioSource::PlayOneShot(const AudioClipRef& shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) {
        return;
    }
    // Recorded even when muted, with the caller's scale rather than the final level.
    _recentShots.push_back({shot->name(), volumeScale});
    if (_recentShots.size() > 32) {
        _recentShots.pop_front();
    }
    AudioDevice::Current().PlayOneShot(_id, *shot, mute ? 0.0f : _volume * volumeScale);
}

void AudioSource::Stop() {
    _started = false;
    AudioDevice::Current().Stop(_id);
}

bool AudioSource::isPlaying() const { return _started && AudioDevice::Current().IsPlaying(_id); }

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
