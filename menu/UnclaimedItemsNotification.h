#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

// The badge with the number of rewards waiting to be claimed; it pulses while shown.
class UnclaimedItemsNotification : public engine::Component {
public:
    static constexpr float PulseScale = 0.8f;
    static constexpr float PulseSeconds = 0.5f;

    void Initialize(int32_t amount);
    void Disable();

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _badge;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Text> _unclaimedCountText;

private:
    void OnEnable() override;
};
