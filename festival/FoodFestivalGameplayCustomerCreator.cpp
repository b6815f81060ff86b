/*
 * Each call makes one entry, either a pause or a customer with orders, and records it in a static
 * history that steers the next call. The history is read before the choice and written after the
 * entry is complete, so an entry never counts towards its own decision. The generator is made anew
 * on each call, while the history and the factory last until ResetStatics.
 */
#include "festival/FoodFestivalGameplayCustomerCreator.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

using namespace Pelmora::Models;

namespace {

// Returns null for an empty list, and otherwise a pointer into the caller's vector, so the pick
// must be used or copied before that list changes.
template <class T> const T* PickOne(engine::RandomGenerator& random, const std::vector<T>& list) {
    if (list.empty()) {
        return nullptr;
    }
    return &list[static_cast<size_t>(random.RangeInclusive(0, static_cast<int32_t>(list.size()) - 1))];
}

// Matches on the Tier number, so the list may be in any order; with duplicates the first entry
// wins.
const FoodFestivalOrderTier* FindTier(const std::vector<FoodFestivalOrderTier>& orderTiers, int32_t tier) {
    auto found = std::find_if(orderTiers.begin(), orderTiers.end(),
                              [tier](const FoodFestivalOrderTier& entry) { return entry.Tier == tier; });
    return found == orderTiers.end() ? nullptr : &*found;
}

} // namespace

Customer
FoodFestivalGameplayCustomerCreator::CreateCustomer(const FoodFestivalDifficultyLevel& difficultyLevel,
                                                    const std::vector<FoodFestivalOrderTier>& orderTiers) {
    // A factory may be unset or return null; both fall back to a default generator, so the
    // reference below is always bound.
    _random = _randomFactory ? _randomFactory() : nullptr;
    if (!_random) {
        _random = std::make_unique<engine::RandomGenerator>();
    }
    engine::RandomGenerator& random = *_random;
    Customer customer;
    // The history is asked first: after three pauses no draw decides.
    const bool isDelay =
        !IsLastThreeCustomersAllDelay() && random.NextFloat() < difficultyLevel.DelayVsCustomerChance;
    if (isDelay) {
        const auto& interval = difficultyLevel.DelayCustomerTimeInterval;
        customer.IsDelay = true;
        // Both ends are included: an interval of {3, 6} gives 3, 4, 5 or 6. With fewer than two
        // numbers the pause lasts 0.
        customer.Time = interval && interval->size() >= 2
                            ? static_cast<float>(random.RangeInclusive((*interval)[0], (*interval)[1]))
                            : 0.0f;
        customer.TipMaxSeconds = 0;
    } else {
        customer.IsDelay = false;
        customer.Time = difficultyLevel.CustomerTime;
        customer.TipMaxSeconds = difficultyLevel.TipMaxSeconds;
        const auto* combination = difficultyLevel.OrderTierCombinations
                                      ? PickOne(random, *difficultyLevel.OrderTierCombinations)
                                      : nullptr;
        if (combination) {
            // A number repeated in the combination is drawn again each time: {1, 1, 2} gives two
            // orders from tier 1, possibly the same one, then one from tier 2.
            for (int32_t tierNumber : *combination) {
                const FoodFestivalOrderTier* tier = FindTier(orderTiers, tierNumber);
                const auto* order = tier && tier->Orders ? PickOne(random, *tier->Orders) : nullptr;
                if (!order) {
                    engine::Log::Error("FoodFestivalGameplayCustomerCreator: tier " +
                                       std::to_string(tierNumber) +
                                       " has no orders; the customer orders one dish less");
                    continue;
                }
                customer.Orders.push_back(*order);
            }
        }
    }
    _customers.push_back(customer);
    if (_customers.size() > RememberedCustomers) {
        _customers.erase(_customers.begin());
    }
    return customer;
}

bool FoodFestivalGameplayCustomerCreator::IsLastThreeCustomersAllDelay() {
    // With fewer than three entries the answer is no, which also keeps `end() - 3` inside the
    // vector.
    if (_customers.size() < 3) {
        return false;
    }
    return std::all_of(_customers.end() - 3, _customers.end(),
                       [](const Customer& entry) { return entry.IsDelay; });
}

void FoodFestivalGameplayCustomerCreator::SetRandomFactory(RandomFactory factory) {
    _randomFactory = std::move(factory);
}

void FoodFestivalGameplayCustomerCreator::ResetStatics() {
    _customers.clear();
    _random.reset();
    _randomFactory = nullptr;
}

namespace {
// A fresh process's history, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { FoodFestivalGameplayCustomerCreator::ResetStatics(); }};
} // namespace
