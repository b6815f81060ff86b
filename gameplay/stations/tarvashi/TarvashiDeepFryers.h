#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "gameplay/kitchen/CookingAppliance.h"

// The deep fryers: the tarvash and fries buttons put a portion in the first free fryer.
class TarvashiDeepFryers : public engine::Component {
public:
    static constexpr int32_t TarvashCookable = 0;
    static constexpr int32_t FriesCookable = 1;

    void OnTarvashClick();
    void OnFriesClick();

    // Set by the scene builder.
    std::vector<engine::Ref<CookingAppliance>> _deepFryers;
};
