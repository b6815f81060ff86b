/*
 * Fills, shows and hides one raw-material cell, with each widget optional.
 */
#include "festival/FoodFestivalRawMaterial.h"

#include "shell/ProjectExtensions.h"

using namespace engine;

void FoodFestivalRawMaterial::Initialize(const std::string& imageURL, int32_t currentAmount,
                                         int32_t capacityOrRequiredAmount) {
    if (_amountBackgroundImage) {
        // Holding 3 of 5 gives the normal colour, while 5 of 5 or more gives the full one.
        _amountBackgroundImage->color = currentAmount < capacityOrRequiredAmount ? _normalColor : _fullColor;
    }
    if (_imageRectTransform) {
        // Puts the picture back at its anchor, since callers can move it through
        // ImageRectTransform.
        _imageRectTransform->anchoredPosition = {0, 0};
    }
    if (_imageObject) {
        _imageObject->SetActive(true);
    }
    if (_image) {
        ProjectExtensions::SetSprite(_image.get(), imageURL, nullptr);
    }
    if (_amountText) {
        _amountText->text = std::to_string(currentAmount) + "/" + std::to_string(capacityOrRequiredAmount);
    }
    if (_amountObject) {
        _amountObject->SetActive(true);
    }
    (_object ? _object.get() : &gameObject())->SetActive(true);
}

void FoodFestivalRawMaterial::Disable() { (_object ? _object.get() : &gameObject())->SetActive(false); }

// Belongs after Initialize, which switches the amount back on.
void FoodFestivalRawMaterial::DisableAmount() {
    if (_amountObject) {
        _amountObject->SetActive(false);
    }
}
