#include "shell/LoadingUI.h"

#include "engine/Tweens.h"

namespace {
constexpr float HalfTurnDegrees = 180.0f;
constexpr float HalfTurnSeconds = 0.75f;
} // namespace

void LoadingUI::OnEnable() {
    if (!_loadingIconRectTransform) {
        return;
    }
    engine::Transform& icon = _loadingIconRectTransform->transform();
    icon.localEulerAngles = {};
    // Each loop adds another half turn, so the icon keeps turning past 360 degrees.
    engine::Tweens::RotateZ(icon, HalfTurnDegrees, HalfTurnSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void LoadingUI::OnDisable() {
    if (_loadingIconRectTransform) {
        engine::Tweens::Kill(_loadingIconRectTransform->transform());
    }
}
