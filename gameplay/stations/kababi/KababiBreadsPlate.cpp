/*
 * Starts with an empty plate and, for each baked batch, shows the first breads up to the furnace's
 * capacity. Breads still on the plate are just switched on again, so batches do not add up.
 */
#include "gameplay/stations/kababi/KababiBreadsPlate.h"

#include <algorithm>

#include "engine/Log.h"
#include "state/GameplayStaticData.h"

void KababiBreadsPlate::Start() {
    for (auto& bread : _breads) {
        if (bread) {
            bread->SetActive(false);
        }
    }
}

void KababiBreadsPlate::OnBreadsReady() {
    const auto* stats = GameplayStaticData::KitchenEquipmentData().Find(FurnaceName);
    if (!stats) {
        engine::Log::Error(std::string("KababiBreadsPlate: the equipment ") + FurnaceName +
                           " is not in the level's equipment table");
        return;
    }
    // A capacity of 4 with 3 bread objects shows 3; a negative capacity counts as 0.
    const size_t count = std::min(static_cast<size_t>(std::max(0, stats->Capacity)), _breads.size());
    for (size_t i = 0; i < count; ++i) {
        if (_breads[i]) {
            _breads[i]->SetActive(true);
        }
    }
}
