/*
 * Gives each counted action a fixed integer and a name, so that JsonMapping can write the integer
 * and read back either form.
 */
#pragma once
#include <cstdint>
#include <utility>

#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// What an achievement counts. The "Consecutive" ones are streaks.
enum class AchievementAction : int32_t {
    // Written JSON holds these integers, so renumbering would change the meaning of stored data: a
    // 7 reads back as WinCoin.
    ServeCustomer = 0,
    FinishConsecutiveLevelsWithNoUnservedCustomers = 1,
    NotToServeCustomer = 2,
    LevelUp = 3,
    FinishConsecutiveLevelsWithNoBurntFood = 4,
    WinLevelWith3Stars = 5,
    LoseConsecutiveLevels = 6,
    WinCoin = 7,
    EarnTip = 8,
};

} // namespace Pelmora::Models

template <> struct JsonEnumNames<Pelmora::Models::AchievementAction> {
    using E = Pelmora::Models::AchievementAction;
    // Letter case is ignored in the match, so "wincoin" gives WinCoin; a name absent from this
    // table makes the read throw.
    static constexpr std::pair<E, const char*> names[] = {
        {E::ServeCustomer, "ServeCustomer"},
        {E::FinishConsecutiveLevelsWithNoUnservedCustomers, "FinishConsecutiveLevelsWithNoUnservedCustomers"},
        {E::NotToServeCustomer, "NotToServeCustomer"},
        {E::LevelUp, "LevelUp"},
        {E::FinishConsecutiveLevelsWithNoBurntFood, "FinishConsecutiveLevelsWithNoBurntFood"},
        {E::WinLevelWith3Stars, "WinLevelWith3Stars"},
        {E::LoseConsecutiveLevels, "LoseConsecutiveLevels"},
        {E::WinCoin, "WinCoin"},
        {E::EarnTip, "EarnTip"},
    };
};
