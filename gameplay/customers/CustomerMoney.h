#pragma once
#include <functional>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/EventHandlers.h"
#include "engine/GameObject.h"

// The money a customer leaves on the spot: one pile, a second pile for larger amounts and
// the tip; a tap collects it.
class CustomerMoney : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr float PickMoneyVolume = 0.5f;
    static constexpr float PunchShare = 1.5f;
    static constexpr float PunchSeconds = 0.5f;

    void Initialize(bool enableExtraMoney, bool hasTip, std::function<void()> onClaim);
    void OnMoneyClick();
    void OnPointerClick(engine::PointerEventData& eventData) override;
    bool IsShown() const { return gameObject().activeSelf(); }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _extraMoney;
    engine::Ref<engine::GameObject> _tip;
    engine::AudioClipRef _pickMoneySound;

private:
    void OnEnable() override;

    std::function<void()> _onClaim;
};
