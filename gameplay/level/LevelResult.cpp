/*
 * Does the arithmetic of a level's earnings. Sums saturate instead of overflowing, and both stars
 * and star checks rest on Income, so tips count towards the targets as money does.
 */
#include "gameplay/level/LevelResult.h"

#include <algorithm>

#include "state/GeneralResourcesManager.h"

int32_t LevelResult::Income() const {
    return GeneralResourcesManager::SaturatingAdd(Money, Tip);
}

int32_t LevelResult::Stars(const std::vector<int32_t>& coinTargets) const {
    const int32_t income = Income();
    // The order of the targets does not matter: an income of 250 against 100, 200 and 300 gives 2
    // stars.
    return static_cast<int32_t>(std::count_if(coinTargets.begin(), coinTargets.end(),
                                              [income](int32_t target) { return income >= target; }));
}

bool LevelResult::ReachesStar(const std::vector<int32_t>& coinTargets, size_t index) const {
    // The index is tested first, so a star without a target is never reached.
    return index < coinTargets.size() && Income() >= coinTargets[index];
}

void LevelResult::AddCustomer(bool isServed, int32_t money, int32_t tip, int32_t xp) {
    if (isServed) {
        ++ServedCustomers;
    } else {
        ++NotServedCustomers;
    }
    Money = GeneralResourcesManager::SaturatingAdd(Money, std::max(0, money));
    Tip = GeneralResourcesManager::SaturatingAdd(Tip, std::max(0, tip));
    XP = GeneralResourcesManager::SaturatingAdd(XP, std::max(0, xp));
}

void LevelResult::ThrowAway(int32_t money) {
    if (money <= 0) {
        return;
    }
    if (money <= Money) {
        Money -= money;
    } else {
        // With 50 money and 20 tip, throwing away 60 leaves 0 and 10; throwing away 80 leaves both
        // at 0.
        Tip = std::max(0, Tip - (money - Money));
        Money = 0;
    }
}
