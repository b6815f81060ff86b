/*
 * Applies, stores and plays with the two volumes. Start loads them from the preferences and starts
 * one random music clip. Later changes arrive as steps, are clamped to 0..1 and pass through the
 * setters, which update the static, the audio sources and the preference together.
 */
#include "shell/SoundManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

void SoundManager::Awake() { Instance = this; }

// A newer manager may already have taken Instance in its Awake, so only the current holder clears
// it.
void SoundManager::OnDestroy() {
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void SoundManager::Start() {
    SetMusicVolume(engine::PlayerPrefs::GetFloat(MusicVolumePreference, 1));
    if (_musicAudioSource) {
        _musicAudioSource->loop = true;
        // A uniformly random pick: the first clip after ordering by a random key per clip.
        engine::AudioClipRef pick;
        // Above a key of 1, so the first clip is taken at once. With keys 0.7, 0.2 and 0.5 the
        // second clip wins.
        float best = 2;
        for (auto& clip : _musicAudioClips) {
            float key = engine::Random::value();
            if (key < best) {
                best = key;
                pick = clip;
            }
        }
        _musicAudioSource->clip = pick;
        _musicAudioSource->Play();
    }
    SetSfxVolume(engine::PlayerPrefs::GetFloat(SfxVolumePreference, 1));
}

void SoundManager::SetMusicVolume(float volume) {
    MusicVolume = volume;
    if (_musicAudioSource) {
        _musicAudioSource->SetVolume(volume);
    }
    engine::PlayerPrefs::SetFloat(MusicVolumePreference, volume);
}

// The music source is left out of the sweep because it follows MusicVolume.
void SoundManager::SetSfxVolume(float volume) {
    SfxVolume = volume;
    engine::PlayerPrefs::SetFloat(SfxVolumePreference, volume);
    for (auto* source : engine::FindObjectsOfType<engine::AudioSource>(true)) {
        if (source != _musicAudioSource.get()) {
            source->SetVolume(volume);
        }
    }
}

// The change is a signed step: 0.9 plus 0.2 stops at 1. The setters do not clamp, so the range is
// kept here.
void SoundManager::OnMusicVolumeChanged(float change) { SetMusicVolume(std::clamp(MusicVolume + change, 0.0f, 1.0f)); }

void SoundManager::OnSfxVolumeChanged(float change) { SetSfxVolume(std::clamp(SfxVolume + change, 0.0f, 1.0f)); }

void SoundManager::PlayButtonSound() {
    if (_sfxAudioSource && _buttonClickSound) {
        _sfxAudioSource->PlayOneShot(_buttonClickSound, SfxVolume);
    }
}

void SoundManager::PlayBackButtonSound() {
    if (_sfxAudioSource && _backButtonClickSound) {
        _sfxAudioSource->PlayOneShot(_backButtonClickSound, SfxVolume);
    }
}

void SoundManager::PlaySound(const engine::AudioClipRef& clip) { PlaySound(clip, 1); }

// The volume is relative to the player's setting: 0.5 with an SfxVolume of 0.6 passes 0.3 to
// PlayOneShot.
void SoundManager::PlaySound(const engine::AudioClipRef& clip, float volume) {
    if (!clip || !_sfxAudioSource) {
        return;
    }
    _sfxAudioSource->PlayOneShot(clip, SfxVolume * volume);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    SoundManager::Instance.reset();
    SoundManager::MusicVolume = 1;
    SoundManager::SfxVolume = 1;
}};
} // namespace
