/*
 * Refills the raw-material cells from the festival config and the held inventory on each button
 * click, then opens the popup.
 */
#include "festival/FoodFestivalRefrigerator.h"

#include "engine/Log.h"
#include "festival/FoodFestivalManager.h"

namespace M = Pelmora::Models;

void FoodFestivalRefrigerator::OnFoodFestivalMenuRefrigeratorButtonClick() {
    // All cells are hidden first, so those without a raw material stay hidden, and without a
    // config the popup opens with no cells shown.
    for (auto& cell : _rawMaterials) {
        if (cell) {
            cell->Disable();
        }
    }
    if (FoodFestivalManager::FoodFestivalData && FoodFestivalManager::FoodFestivalData->FoodFestivalConfig) {
        const auto& rawMaterials = FoodFestivalManager::FoodFestivalData->FoodFestivalConfig->RawMaterials.value_or(
            std::vector<M::FoodFestivalRawMaterial>{});
        // With 12 raw materials and 10 cells, the first 10 are shown and this warning is logged.
        if (rawMaterials.size() > _rawMaterials.size()) {
            engine::Log::Warning("FoodFestivalRefrigerator: more raw materials than cells; the rest are not shown");
        }
        for (size_t i = 0; i < rawMaterials.size() && i < _rawMaterials.size(); ++i) {
            if (!_rawMaterials[i]) continue;
            _rawMaterials[i]->Initialize(rawMaterials[i].ImageUrl.value_or(""),
                                         FoodFestivalManager::InventoryCount(rawMaterials[i].Id), rawMaterials[i].Capacity);
        }
    }
    if (_popup) {
        _popup->EnablePopup();
    }
}
