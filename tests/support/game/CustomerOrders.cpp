/*
 * Copies the food sets of a customer's bubble in order, leaving off the last one when the
 * refillable food is available.
 */
#include "tests/support/game/CustomerOrders.h"

#include "state/GameplayStaticData.h"

namespace testsupport {

std::vector<FoodSet> CustomerOrders(const CustomerSpotOrdersManager& bubble) {
    const auto& refill = GameplayStaticData::RefillableFoodName();
    const size_t refillEntries = refill && GameplayStaticData::IsFoodAvailable(*refill) ? 1 : 0;
    std::vector<FoodSet> orders;
    // Adding to i avoids unsigned wrap-around: an empty bubble gives 0 + 1 < 0, which ends the
    // loop.
    for (size_t i = 0; i + refillEntries < bubble.droppableFoodSets().size(); ++i) {
        orders.push_back(bubble.droppableFoodSets()[i].FoodSet);
    }
    return orders;
}

} // namespace testsupport
