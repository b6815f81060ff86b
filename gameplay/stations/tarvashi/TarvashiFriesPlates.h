#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/CookingAppliance.h"

// Fries go from the fryer to an empty fries plate by themselves; with every plate full
// they wait on the fryer (cooking on towards burnt) until a plate is served.
class TarvashiFriesPlates : public engine::Component {
public:
    void OnFriesReady(CookingAppliance* deepFryer);
    void OnFriesBurnt(CookingAppliance* deepFryer);
    void OnFriesPlateEmpty();

    const std::vector<engine::Ref<CookingAppliance>>& waitingDeepFryers() const { return _waitingDeepFryers; }

    // Set by the scene builder: one fries object per plate, each a child of its plate.
    std::vector<engine::Ref<engine::GameObject>> _fries;

private:
    void Fill();
    void Forget(CookingAppliance* deepFryer);

    std::vector<engine::Ref<CookingAppliance>> _waitingDeepFryers;
};
