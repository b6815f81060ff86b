#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"

// What a kitchen level has earned so far: the customers served and not served, their money,
// tips and experience. The level loop owns the one value; the header and the finish popup
// only show it. The stars are a function of the level's coin targets, counted in one place.
struct LevelResult {
    int32_t ServedCustomers = 0;
    int32_t NotServedCustomers = 0;
    int32_t Money = 0;
    int32_t Tip = 0;
    int32_t XP = 0;

    // Money and tip together: the coins the level gives.
    int32_t Income() const;
    // The number of coin targets that the income reaches (0 to 3 with the usual three).
    int32_t Stars(const std::vector<int32_t>& coinTargets) const;
    // Whether the income reaches the target of star `index` (0-based).
    bool ReachesStar(const std::vector<int32_t>& coinTargets, size_t index) const;

    // A customer left and paid (nothing when not served); a payment below 0 counts as 0.
    void AddCustomer(bool isServed, int32_t money, int32_t tip, int32_t xp);
    // Food worth `money` was thrown away: it comes off the money first, the rest off the tip.
    void ThrowAway(int32_t money);
};

// How the result last changed, for whoever shows it: coins gained fly from the customer's
// money (`from`), coins lost to the trash bin go at once.
struct LevelResultChange {
    int32_t coins = 0;
    std::optional<engine::Vector3> from;
};
