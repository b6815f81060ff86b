/*
 * Puts the two volumes held in SoundManager's statics on the bars and turns button clicks into
 * steps of VolumeStep. SoundManager does the clamping and storing, so each click handler redraws
 * from the statics afterwards.
 */
#include "shell/SettingsPopup.h"

#include "shell/SoundManager.h"

// Reads the statics rather than the instance, so the bars show the volumes even with no
// SoundManager alive.
void SettingsPopup::ShowVolumes() {
    if (_musicVolumeImage) {
        _musicVolumeImage->fillAmount = SoundManager::MusicVolume;
    }
    if (_sfxVolumeImage) {
        _sfxVolumeImage->fillAmount = SoundManager::SfxVolume;
    }
}

void SettingsPopup::OnEnable() { ShowVolumes(); }

void SettingsPopup::OnIncreaseMusicVolumeButtonClick() {
    if (SoundManager::Instance) {
        SoundManager::Instance->OnMusicVolumeChanged(VolumeStep);
    }
    ShowVolumes();
}

void SettingsPopup::OnDecreaseMusicVolumeButtonClick() {
    if (SoundManager::Instance) {
        SoundManager::Instance->OnMusicVolumeChanged(-VolumeStep);
    }
    ShowVolumes();
}

void SettingsPopup::OnIncreaseSfxVolumeButtonClick() {
    if (SoundManager::Instance) {
        SoundManager::Instance->OnSfxVolumeChanged(VolumeStep);
    }
    ShowVolumes();
}

void SettingsPopup::OnDecreaseSfxVolumeButtonClick() {
    if (SoundManager::Instance) {
        SoundManager::Instance->OnSfxVolumeChanged(-VolumeStep);
    }
    ShowVolumes();
}
