/*
 * On enable, picks the backdrop sprite by the festival's stage number and makes the image envelop
 * its parent.
 */
#include "festival/FoodFestivalMenuBackgroundSetter.h"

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
    if (_image) {
        // With no festival held, or a stage outside 0 to 3, the sprite name becomes empty instead
        // of keeping the previous one.
        _image->sprite = FoodFestivalManager::FoodFestivalData
                             ? SpriteFor(static_cast<int32_t>(FoodFestivalManager::FoodFestivalData->Stage))
                             : std::string{};
    }
    if (_aspectRatioFitter) {
        _aspectRatioFitter->aspectMode = AspectFit::AspectMode::EnvelopeParent;
        _aspectRatioFitter->aspectRatio = _spriteAspectRatio;
        _aspectRatioFitter->Apply();
    }
}
