#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "shell/Popup.h"

// The short popup before a level's customers come: the level number in digit pictures and
// the coin target of each star. It bobs for a fixed time and closes by itself.
class LevelStartPopup : public engine::Component {
public:
    struct LevelNumberDigit {
        engine::Ref<engine::Image> Image;
        engine::Ref<engine::RectTransform> RectTransform;
        void SetSprite(const std::string& sprite);
    };

    static constexpr float BobHeight = 20;
    static constexpr float BobSeconds = 1.5f;
    static constexpr int32_t MaxLevelNumber = 99;

    void Initialize(int32_t levelNumber, const std::vector<int32_t>& coinTargets, std::function<void()> onComplete);

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<engine::RectTransform> _panelRectTransform;
    std::vector<engine::Ref<engine::Text>> _levelTargetTexts;
    LevelNumberDigit _levelNumberLeftDigit;
    LevelNumberDigit _levelNumberRightDigit;
    std::vector<std::string> _levelNumberDigitSprites;  // index = digit
};
