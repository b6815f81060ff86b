#pragma once
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Tween.h"

// The glow of a dish that can be made: its alpha fades out and back without end while shown.
class FoodFestivalDishCanBeMadeTween : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.5f;

    bool IsGlowing() const { return _tween.IsActive(); }

    // Set by the scene builder.
    engine::Ref<engine::Image> _image;

private:
    void OnEnable() override;
    void OnDisable() override;
    engine::TweenHandle _tween;
};
