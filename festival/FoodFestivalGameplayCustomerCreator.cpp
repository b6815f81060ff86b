#include "festival/FoodFestivalGameplayCustomerCreator.h"

#include <algorithm>
#include <climits>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

using namespace Pelmora::Models;

namespace {

// A uniform integer from `low` to `high`, both included.
int32_t InclusiveRange(int32_t low, int32_t high) {
    if (high <= low) {
        return low;
    }
    if (high == INT_MAX) {
        high = INT_MAX - 1;
    }
    return engine::Random::Range(low, high + 1);
}

template <class T> const T* PickOne(const std::vector<T>& list) {
    if (list.empty()) {
        return nullptr;
    }
    return &list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

const FoodFestivalOrderTier* FindTier(const std::vector<FoodFestivalOrderTier>& orderTiers, int32_t tier) {
    auto found = std::find_if(orderTiers.begin(), orderTiers.end(),
                              [tier](const FoodFestivalOrderTier& entry) { return entry.Tier == tier; });
    return found == orderTiers.end() ? nullptr : &*found;
}

} // namespace

Customer FoodFestivalGameplayCustomerCreator::CreateCustomer(const FoodFestivalDifficultyLevel& difficultyLevel,
                                                             const std::vector<FoodFestivalOrderTier>& orderTiers) {
    Customer customer;
    const bool isDelay = !IsLastThreeCustomersAllDelay() && engine::Random::value() < difficultyLevel.DelayVsCustomerChance;
    if (isDelay) {
        const auto& interval = difficultyLevel.DelayCustomerTimeInterval;
        customer.IsDelay = true;
        customer.Time = interval && interval->size() >= 2
                            ? static_cast<float>(InclusiveRange((*interval)[0], (*interval)[1]))
                            : 0.0f;
        customer.TipMaxSeconds = 0;
    } else {
        customer.IsDelay = false;
        customer.Time = difficultyLevel.CustomerTime;
        customer.TipMaxSeconds = difficultyLevel.TipMaxSeconds;
        static const std::vector<std::vector<int32_t>> noCombinations;
        const auto* combination = PickOne(difficultyLevel.OrderTierCombinations.value_or(noCombinations));
        if (combination) {
            for (int32_t tierNumber : *combination) {
                const FoodFestivalOrderTier* tier = FindTier(orderTiers, tierNumber);
                const auto* order = tier && tier->Orders ? PickOne(*tier->Orders) : nullptr;
                if (!order) {
                    engine::Log::Error("FoodFestivalGameplayCustomerCreator: tier " + std::to_string(tierNumber) +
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
    if (_customers.size() < 3) {
        return false;
    }
    return std::all_of(_customers.end() - 3, _customers.end(), [](const Customer& entry) { return entry.IsDelay; });
}

void FoodFestivalGameplayCustomerCreator::ResetStatics() { _customers.clear(); }

namespace {
// A fresh process's history, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { FoodFestivalGameplayCustomerCreator::ResetStatics(); }};
} // namespace
