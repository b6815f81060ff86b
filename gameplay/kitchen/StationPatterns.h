#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/CookingAppliance.h"

// The moves every stage's stations are made of.
namespace StationPatterns {

// How an appliance counts as shown: in the scene, or by its own flag alone (its places
// beyond the capacity are switched off while their parent stays on).
enum class ShownTest { InScene, OwnFlag };

// Starts cookable `cookableIndex` on the first shown appliance that is not occupied;
// returns it, or null when every appliance is busy.
CookingAppliance* StartOnFreeAppliance(const std::vector<engine::Ref<CookingAppliance>>& appliances,
                                       int32_t cookableIndex, ShownTest shown = ShownTest::InScene);

// Shows the first hidden place whose parent (its plate or tray) is in the scene; returns
// it, or null when there is no free place.
engine::GameObject* FillFreePlace(const std::vector<engine::Ref<engine::GameObject>>& places);

// Shows the first n items, n being the equipment's capacity in the level's table; a
// capacity beyond the list is logged and clamped. `owner` names the station in the log.
void ShowCapacityBatch(const std::vector<engine::Ref<engine::GameObject>>& items, const std::string& equipmentName,
                       const std::string& owner);

// Shows or hides an optional object.
void Show(const engine::Ref<engine::GameObject>& object, bool shown);
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown);

} // namespace StationPatterns
