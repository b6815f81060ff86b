#pragma once
#include <cstdint>
#include <string>

#include "engine/AspectFit.h"
#include "engine/Component.h"
#include "engine/Image.h"

// The festival menu's backdrop: the picture of the festival's stage, covering its parent
// while keeping the picture's aspect ratio.
class FoodFestivalMenuBackgroundSetter : public engine::Component {
public:
    // The sprite of a stage's backdrop; empty for a stage without one.
    std::string SpriteFor(int32_t stage) const;

    // Set by the scene builder.
    engine::Ref<engine::AspectFit> _aspectRatioFitter;
    engine::Ref<engine::Image> _image;
    std::string _tarvashiBGSprite;
    std::string _kababiBGSprite;
    std::string _pastryBGSprite;
    std::string _pizzaBGSprite;
    // Width over height of the backdrop pictures.
    float _spriteAspectRatio = 1080.0f / 1920.0f;

private:
    void OnEnable() override;
};
