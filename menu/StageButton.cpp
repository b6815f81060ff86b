/*
 * Restarts the pop-in at each enable: the running tween is killed, the scale set to zero, and the
 * animator switched off until the new tween completes.
 */
#include "menu/StageButton.h"

#include "engine/Ease.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"

using namespace engine;

void StageButton::OnEnable() {
    if (!_rectTransform) {
        return;
    }
    Transform& t = _rectTransform->transform();
    Tweens::Kill(t);
    t.localScale = {0, 0, 0};
    if (_animator) {
        _animator->SetEnabled(false);
    }
    Ref<Animator> animator = _animator;
    Tweens::Scale(t, 1.0f, PopInSeconds).SetEase(Ease::OutBack).SetDelay(PopInDelaySeconds).OnComplete([animator] {
        if (animator) animator->SetEnabled(true);
    });
}
