/*
 * Fills the popup's target texts and digit pictures, then leaves the bobbing and closing to the
 * Popup. Text objects or targets beyond the shorter of the two lists are skipped. The caller's
 * callback goes along with the animation or, without a popup, is called at once, so the caller is
 * not left waiting.
 */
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
    // The clamp keeps both digit indexes within 0 to 9: 123 becomes 99 and -5 becomes 0.
    if (levelNumber < 0 || levelNumber > MaxLevelNumber) {
        Log::Error("Level " + std::to_string(levelNumber) + " has more than two digits; its number is shown clamped");
        levelNumber = std::clamp(levelNumber, 0, MaxLevelNumber);
    }
    // Level 7 shows as 0 and 7, level 42 as 4 and 2. With fewer than ten sprites both digits keep
    // the pictures they have.
    if (_levelNumberDigitSprites.size() >= 10) {
        _levelNumberLeftDigit.SetSprite(_levelNumberDigitSprites[static_cast<size_t>(levelNumber / 10)]);
        _levelNumberRightDigit.SetSprite(_levelNumberDigitSprites[static_cast<size_t>(levelNumber % 10)]);
    }
    if (!_popup) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    _popup->EnableBobbingThenDisable(_panelRectTransform.get(), BobHeight, BobSeconds, std::move(onComplete));
}
