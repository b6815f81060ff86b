#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "gameplay/kitchen/CookingAppliance.h"

// The frying pans: the hot dog and burger buttons put one on the first free pan.
class TarvashiFryingPans : public engine::Component {
public:
    static constexpr int32_t HotDogCookable = 0;
    static constexpr int32_t BurgerCookable = 1;

    void OnHotDogClick();
    void OnBurgerClick();

    // Set by the scene builder.
    std::vector<engine::Ref<CookingAppliance>> _fryingPans;
};
