#pragma once
#include "engine/Component.h"
#include "engine/Image.h"

// The settings popup: two volume bars with steps of 0.2.
class SettingsPopup : public engine::Component {
public:
    static constexpr float VolumeStep = 0.2f;

    void OnIncreaseMusicVolumeButtonClick();
    void OnDecreaseMusicVolumeButtonClick();
    void OnIncreaseSfxVolumeButtonClick();
    void OnDecreaseSfxVolumeButtonClick();

    // Set by the scene builder.
    engine::Ref<engine::Image> _musicVolumeImage;
    engine::Ref<engine::Image> _sfxVolumeImage;

private:
    void OnEnable() override;
    void ShowVolumes();
};
