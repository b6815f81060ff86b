#pragma once
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"

// A stage card's button that pops in a moment after the card shows, then idles.
class StageButton : public engine::Component {
public:
    static constexpr float PopInDelaySeconds = 2.5f;
    static constexpr float PopInSeconds = 0.5f;

    // Set by the scene builder.
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Animator> _animator;

private:
    void OnEnable() override;
};
