#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

// One raw-material cell: its picture and held/needed amount, green once enough is held.
// The refrigerator and the make-dish screen both show them.
class FoodFestivalRawMaterial : public engine::Component {
public:
    static constexpr engine::Color _normalColor{87.0f / 255, 144.0f / 255, 183.0f / 255, 1};
    static constexpr engine::Color _fullColor{0.291426f, 0.839623f, 0.241590f, 1.0f};

    void Initialize(const std::string& imageURL, int32_t currentAmount, int32_t capacityOrRequiredAmount);
    void Disable();
    void DisableAmount();
    // The picture that flies into the pot.
    engine::RectTransform* ImageRectTransform() const { return _imageRectTransform.get(); }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::GameObject> _imageObject;
    engine::Ref<engine::RectTransform> _imageRectTransform;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::GameObject> _amountObject;
    engine::Ref<engine::Image> _amountBackgroundImage;
    engine::Ref<engine::Text> _amountText;
};
