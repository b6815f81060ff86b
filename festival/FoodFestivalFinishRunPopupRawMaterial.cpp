/*
 * Shows one raw-material reward in a row, looking up its name and picture by id in the held
 * festival, while the amount comes from the reward itself.
 */
#include "festival/FoodFestivalFinishRunPopupRawMaterial.h"

#include <string>

#include "engine/Log.h"
#include "festival/FoodFestivalManager.h"
#include "shell/ProjectExtensions.h"

using namespace Pelmora::Models;

void FoodFestivalFinishRunPopupRawMaterial::Initialize(const FoodFestivalRawMaterialCount& reward) {
    if (_object) {
        _object->SetActive(true);
    }
    const FoodFestivalRawMaterial* rawMaterial = FoodFestivalManager::FindRawMaterial(reward.Id);
    // An unknown id is only logged: the row still shows its amount, with an empty name and its
    // picture untouched.
    if (!rawMaterial) {
        engine::Log::Error("FoodFestivalFinishRunPopupRawMaterial: the festival has no raw material " +
                           std::to_string(reward.Id));
    }
    if (_name) {
        _name->SetText(rawMaterial && rawMaterial->Name ? *rawMaterial->Name : std::string{});
    }
    if (_image && rawMaterial && rawMaterial->ImageUrl) {
        ProjectExtensions::SetSprite(_image.get(), *rawMaterial->ImageUrl);
    }
    if (_amountText) {
        _amountText->text = std::to_string(reward.Count);
    }
}
