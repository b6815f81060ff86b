#pragma once

#include <vector>

#include "gameplay/customers/CustomerSpotOrdersManager.h"

namespace testsupport {

// What a waiting customer asked for: the bubble's entries without the refillable food's entry
// after them (there is one once the level's kitchen has that food).
std::vector<FoodSet> CustomerOrders(const CustomerSpotOrdersManager& bubble);

} // namespace testsupport
