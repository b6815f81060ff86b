/*
 * Adds the dropped food to the draggable's set and, for a cake base, shows the base picture of the
 * mold's level. Switching on and resetting both hide the base pictures. A reset passes the mold's
 * own name as the default food, so that it leads the set, where PastryOven looks for it.
 */
#include "gameplay/stations/pastry/PastryMold.h"

#include "engine/Log.h"
#include "gameplay/kitchen/StationPatterns.h"
#include "state/GameplayStaticData.h"

void PastryMold::OnSwitchedOn() {
    StationPatterns::ShowAll(_cakeBasesPerMoldLevel, false);
    DropZone::OnSwitchedOn();
}

void PastryMold::OnDrop(const ::FoodSet& foodSet) {
    if (foodSet.Foods.empty() || !_draggable) {
        return;
    }
    const std::string name = foodSet.Foods.front();
    _draggable->FoodSet().Foods.push_back(name);
    if (name != CakeBase) {
        return;
    }
    DisableDroppable({CakeBase});
    const int32_t level = GameplayStaticData::GetItemLevel(_itemName);
    // A level outside the list is logged and shows the nearest picture: with three pictures, level
    // 5 shows index 2 and level -1 shows index 0.
    if (level < 0 || static_cast<size_t>(level) >= _cakeBasesPerMoldLevel.size()) {
        engine::Log::Error("PastryMold: " + _itemName + " has no base picture for level " + std::to_string(level));
        if (!_cakeBasesPerMoldLevel.empty()) {
            StationPatterns::Show(_cakeBasesPerMoldLevel[level < 0 ? 0 : _cakeBasesPerMoldLevel.size() - 1], true);
        }
        return;
    }
    StationPatterns::Show(_cakeBasesPerMoldLevel[static_cast<size_t>(level)], true);
}

void PastryMold::ResetFoodSet() {
    if (_draggable) {
        _draggable->FoodSet().ResetToDefault({_itemName});
    }
    StationPatterns::ShowAll(_cakeBasesPerMoldLevel, false);
}
