/*
 * Defines the kinds of action a task can count, each with a fixed number and a text name for JSON.
 */
#pragma once
#include <cstdint>
#include <utility>

#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// What a stage task counts.
enum class TaskAction : int32_t {
    ServeFood = 0,
    CookFood = 1,
    BurnFood = 2,
    // The number is not the level: level one is 3 and level three is 5, so for these three the
    // level is the value minus 2.
    UpgradeToLevelOne = 3,
    UpgradeToLevelTwo = 4,
    UpgradeToLevelThree = 5,
    WinLevelWith3Stars = 6,
};

} // namespace Pelmora::Models

template <> struct JsonEnumNames<Pelmora::Models::TaskAction> {
    using E = Pelmora::Models::TaskAction;
    // The compiler does not check that a new enumerator also gets a row here.
    static constexpr std::pair<E, const char*> names[] = {
        {E::ServeFood, "ServeFood"},
        {E::CookFood, "CookFood"},
        {E::BurnFood, "BurnFood"},
        {E::UpgradeToLevelOne, "UpgradeToLevelOne"},
        {E::UpgradeToLevelTwo, "UpgradeToLevelTwo"},
        {E::UpgradeToLevelThree, "UpgradeToLevelThree"},
        {E::WinLevelWith3Stars, "WinLevelWith3Stars"},
    };
};
