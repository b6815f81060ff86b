#pragma once
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"

// The scene's music and effects, and the two volumes the player sets (kept as plain
// preferences, and in statics from scene to scene).
class SoundManager : public engine::Component {
public:
    static constexpr const char* MusicVolumePreference = "MusicVolume";
    static constexpr const char* SfxVolumePreference = "SFXVolume";

    static inline engine::Ref<SoundManager> Instance;
    static inline float MusicVolume = 1;
    static inline float SfxVolume = 1;

    void SetMusicVolume(float volume);
    void SetSfxVolume(float volume);
    void OnMusicVolumeChanged(float change);
    void OnSfxVolumeChanged(float change);
    void PlayButtonSound();
    void PlayBackButtonSound();
    void PlaySound(const engine::AudioClipRef& clip);
    void PlaySound(const engine::AudioClipRef& clip, float volume);

    // Set by the scene builder.
    std::vector<engine::AudioClipRef> _musicAudioClips;
    engine::Ref<engine::AudioSource> _musicAudioSource;
    engine::Ref<engine::AudioSource> _sfxAudioSource;
    engine::AudioClipRef _buttonClickSound;
    engine::AudioClipRef _backButtonClickSound;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
