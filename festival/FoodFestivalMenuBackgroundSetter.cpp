#include "festival/FoodFestivalMenuBackgroundSetter.h"

#include <algorithm>

#include "festival/FoodFestivalManager.h"

using namespace engine;

std::string FoodFestivalMenuBackgroundSetter::SpriteFor(int32_t stage) const {
    switch (stage) {
    case 0: return _tarvashiBGSprite;
    case 1: return _kababiBGSprite;
    case 2: return _pastryBGSprite;
    case 3: return _pizzaBGSprite;
    default: return {};
    }
}

void FoodFestivalMenuBackgroundSetter::OnEnable() {
    if (!_image) {
        return;
    }
    _image->sprite = FoodFestivalManager::FoodFestivalData
                         ? SpriteFor(static_cast<int32_t>(FoodFestivalManager::FoodFestivalData->Stage))
                         : std::string{};
    // Envelope the parent: the picture's ratio kept, the parent covered.
    RectTransform* rect = _image->rectTransform();
    if (!rect || _spriteAspectRatio <= 0) {
        return;
    }
    const Rect parent = RectTransform::ParentBox(_image->gameObject());
    if (parent.width <= 0 || parent.height <= 0) {
        return;
    }
    const float width = std::max(parent.width, parent.height * _spriteAspectRatio);
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {width, width / _spriteAspectRatio};
    rect->anchoredPosition = {0, 0};
}
