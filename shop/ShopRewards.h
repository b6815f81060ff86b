#pragma once
#include <optional>

#include "engine/Math.h"
#include "engine/Signal.h"

// What the shop tells the menu above it when the player takes coins or gems it granted (a
// bought pack's claim, a watched in-menu ad): where each currency flies from (none: that
// currency was not granted). Raised after the wallet holds the reward, at the claim.
// Order 0: the menu's header plays the coin and gem flights.
class ShopRewards {
public:
    static engine::Signal<std::optional<engine::Vector3>, std::optional<engine::Vector3>>& Claimed();
};
