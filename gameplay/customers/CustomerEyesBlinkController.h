#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

// Makes a standing or walking customer blink at random moments.
class CustomerEyesBlinkController : public engine::Component {
public:
    static constexpr float MinOpenSeconds = 2.0f;
    static constexpr float MaxOpenSeconds = 10.0f;
    static constexpr float HalfOpenSeconds = 0.01f;
    static constexpr float ClosedSeconds = 0.15f;

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _halfOpenEyes;
    engine::Ref<engine::GameObject> _closedEyes;

private:
    void OnEnable() override;
    void OnDisable() override;
    engine::Routine Blink();
    void Show(const engine::Ref<engine::GameObject>& eyes, bool shown);
};
