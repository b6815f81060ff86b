#include "gameplay/level/LevelStartPopup.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Tweens.h"

using namespace engine;

void LevelStartPopup::LevelNumberDigit::SetSprite(const std::string& sprite) {
    if (Image) {
        Image->sprite = sprite;
    }
}

void LevelStartPopup::Initialize(int32_t levelNumber, const std::vector<int32_t>& coinTargets,
                                 std::function<void()> onComplete) {
    for (size_t i = 0; i < _levelTargetTexts.size() && i < coinTargets.size(); ++i) {
        if (_levelTargetTexts[i]) {
            _levelTargetTexts[i]->text = std::to_string(coinTargets[i]);
        }
    }
    if (levelNumber < 0 || levelNumber > MaxLevelNumber) {
        Log::Error("Level " + std::to_string(levelNumber) + " has more than two digits; its number is shown clamped");
        levelNumber = std::clamp(levelNumber, 0, MaxLevelNumber);
    }
    if (_levelNumberDigitSprites.size() >= 10) {
        _levelNumberLeftDigit.SetSprite(_levelNumberDigitSprites[static_cast<size_t>(levelNumber / 10)]);
        _levelNumberRightDigit.SetSprite(_levelNumberDigitSprites[static_cast<size_t>(levelNumber % 10)]);
    }
    if (_popup) {
        _popup->EnablePopup();
    }
    Ref<LevelStartPopup> self(this);
    auto finished = [self, onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
        if (self && self->_popup) {
            self->_popup->DisablePopup();
        }
    };
    if (!_panelRectTransform) {
        finished();
        return;
    }
    RectTransform& panel = *_panelRectTransform;
    Tweens::AnchorPosY(panel, panel.anchoredPosition.y + BobHeight, BobSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(finished);
}
