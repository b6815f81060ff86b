/*
 * Shows a count on a badge, hidden at zero or below, and starts an endless pulse whenever the
 * component is enabled.
 */
#include "menu/UnclaimedItemsNotification.h"

#include <string>

#include "engine/Ease.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"

using namespace engine;

void UnclaimedItemsNotification::Initialize(int32_t amount) {
    if (_unclaimedCountText) {
        _unclaimedCountText->text = std::to_string(amount);
    }
    if (_badge) {
        _badge->SetActive(amount > 0);
    }
}

void UnclaimedItemsNotification::Disable() {
    if (_badge) {
        _badge->SetActive(false);
    }
}

void UnclaimedItemsNotification::OnEnable() {
    if (!_rectTransform) {
        return;
    }
    Transform& t = _rectTransform->transform();
    // Enabling again would otherwise stack a second pulse, or start it from a half-shrunk scale.
    Tweens::Kill(t);
    t.localScale = Vector3::One();
    Tweens::Scale(t, PulseScale, PulseSeconds).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}
