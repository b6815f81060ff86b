/*
 * Fills one popup row from a milestone, skipping an unset text or picture; a milestone without an
 * image address passes an empty string on.
 */
#include "festival/FoodFestivalGameplayStartPopupMilestone.h"

#include <string>

#include "shell/ProjectExtensions.h"

void FoodFestivalGameplayStartPopupMilestone::Initialize(
    const Pelmora::Models::FoodFestivalMilestone& milestone) {
    if (_customerTargetText) {
        _customerTargetText->SetKey(CustomerTargetKey, {std::to_string(milestone.RequiredCustomers)});
    }
    if (_customerTargetImage) {
        ProjectExtensions::SetSprite(_customerTargetImage.get(), milestone.ImageUrl.value_or(""));
    }
}
