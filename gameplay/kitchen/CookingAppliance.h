#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "gameplay/kitchen/Cookable.h"

// One cooking place (a brazier, a furnace, a pot): it cooks one item at a time, raw for
// its preparation time, then ready for its burn time, then burnt. Picking the item up
// pauses the cooking, putting it back continues it, serving or throwing it away empties
// the appliance. Times come from the level's equipment table; a tutorial step can hold
// the cooking and the burning.
class CookingAppliance : public engine::Component {
public:
    // Whether any item burnt in this level; cleared when the level's appliances start.
    static inline bool IsAnyFoodBurnt = false;

    void Initialize();
    void StartCooking(int32_t cookableIndex);
    void Pause();
    void Continue();
    void Stop();
    void OnLevelFinished();

    // Some cookable's item is shown.
    bool IsOccupied() const;
    bool IsCooking() const { return _cooking.IsRunning(); }
    int32_t prepTime() const { return _prepTime; }
    float burnTime() const { return _burnTime; }
    float totalCookingTime() const { return _totalCookingTime; }
    int32_t currentCookableIndex() const { return _currentCookableIndex; }
    Cookable* CurrentCookable() const;

    // Set by the scene builder.
    std::string _cookingApplianceName;
    std::vector<engine::Ref<Cookable>> _cookables;  // index = kind

private:
    void Start() override;
    engine::Routine Cook();
    // Counts frame time while the gate is open, up to `seconds`.
    engine::Routine CountOpenTime(float seconds, bool (*gateOpen)());
    void StartRoutine();

    int32_t _prepTime = 0;
    float _burnTime = 0;
    int32_t _currentCookableIndex = 0;
    float _totalCookingTime = 0;
    // Gate-open time the current phase has counted: what a pick-up credits, so that time
    // a tutorial held the clock is never counted as cooking or burning.
    float _phaseElapsed = 0;
    engine::RoutineHandle _cooking;
};
