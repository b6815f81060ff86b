#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentOption.h"
#include "shell/Popup.h"

// The free upgrade of one kitchen appliance that a festival run offers at each difficulty
// step. It pauses the run while open; choosing an option raises that appliance's level in
// the run's tables, the kitchen reads them again at once, and the run goes on. When every
// option is at its maximum nothing is shown.
class FoodFestivalUpgradeKitchenEquipmentPopup : public engine::Component {
public:
    // An upgrade may be taken: the popup is open and nothing has been chosen yet.
    static inline bool CanUpgrade = false;

    void Initialize();
    // An option's upgrade button: taken only while the popup is open.
    void OnUpgradeClicked(FoodFestivalUpgradeKitchenEquipmentOption& option);
    void OnEquipmentUpgraded();

    // Every kitchen component of the loaded scenes, inactive ones included, reads the run's
    // tables again; every draggable goes back to its resting place.
    static void ReinitializeKitchen();

    bool IsPausing() const { return _isPausing; }

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    std::vector<engine::Ref<FoodFestivalUpgradeKitchenEquipmentOption>> _upgradeOptions;

private:
    void OnDestroy() override;
    void ReleasePause();

    bool _isPausing = false;
};
