/*
 * Shows as many full bowls as the pot's capacity in the level's equipment table, counted from the
 * first bowl. Bowls already shown stay as they are, and none is hidden here.
 */
#include "gameplay/stations/kababi/KababiAshPlates.h"

#include <algorithm>

#include "engine/Log.h"
#include "state/GameplayStaticData.h"

void KababiAshPlates::OnAshReady() {
    const auto* stats = GameplayStaticData::KitchenEquipmentData().Find(AshPotName);
    if (!stats) {
        engine::Log::Error(std::string("KababiAshPlates: the equipment ") + AshPotName +
                           " is not in the level's equipment table");
        return;
    }
    // A negative capacity counts as 0, since the cast would turn it into a huge number.
    const size_t capacity = static_cast<size_t>(std::max(0, stats->Capacity));
    if (capacity > _fullPlates.size()) {
        engine::Log::Error("KababiAshPlates: " + std::to_string(_fullPlates.size()) + " bowls for a capacity of " +
                           std::to_string(capacity));
    }
    // A capacity of 5 with 3 bowls logs the error above and still fills the 3.
    for (size_t i = 0; i < std::min(capacity, _fullPlates.size()); ++i) {
        if (_fullPlates[i]) {
            _fullPlates[i]->SetActive(true);
        }
    }
}
