#pragma once
#include <deque>
#include <string>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {

// A sound emitter: its own clip (music, a looping fire), played with `Play`, and one-shot
// effects mixed over it. The heard level of its clip is `volume`; of a one-shot,
// `volume` × the shot's scale. It falls silent when disabled.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    float volume() const { return _volume; }
    void SetVolume(float volume);

    void Play();
    void PlayOneShot(const AudioClipRef& shot, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;

    // The last one-shots started (at most 32), oldest first: what a player heard.
    struct Shot {
        std::string clip;
        float volumeScale;
    };
    const std::deque<Shot>& recentOneShots() const { return _recentShots; }
    int sourceId() const { return _id; }

private:
    void OnEnable() override;
    void OnDisable() override;

    static int NextId();
    int _id = NextId();
    float _volume = 1;
    bool _started = false;
    std::deque<Shot> _recentShots;
};

} // namespace engine
