/*
 * Restarts the star's flight each time it is enabled: position, turn and scale go back to their
 * start values, then three tweens of equal length run side by side. The end of the position tween
 * sets off the particles and the sound.
 */
#include "gameplay/level/LevelWinStar.h"

#include "engine/Tweens.h"
#include "shell/SoundManager.h"

using namespace engine;

void LevelWinStar::OnEnable() {
    if (!_rectTransform) {
        return;
    }
    RectTransform& rect = *_rectTransform;
    // Tweens left from an earlier showing would compete with the new ones for the same values.
    Tweens::Kill(&rect.gameObject());
    rect.anchoredPosition = _animationStartPosition;
    rect.transform().localEulerAngles = {0, 0, 180};
    rect.transform().localScale = Vector3{StartScale, StartScale, StartScale};
    Tweens::Scale(rect.transform(), 1.0f, FlySeconds).SetEase(Ease::InFlash);
    Tweens::RotateZ(rect.transform(), 0, FlySeconds).SetEase(Ease::Linear);
    // The callback runs later, when the star may be gone, so it tests a Ref instead of using a
    // bare this.
    Ref<LevelWinStar> self(this);
    Tweens::AnchorPos(rect, _animationDestinationPosition, FlySeconds).SetEase(Ease::InFlash).OnComplete([self] {
        if (self) {
            self->OnArrived();
        }
    });
}

void LevelWinStar::OnArrived() {
    for (auto& particle : _particles) {
        if (particle) {
            particle->SetActive(true);
        }
    }
    if (auto* sound = SoundManager::Instance.get()) {
        sound->PlaySound(_sound);
    }
}
