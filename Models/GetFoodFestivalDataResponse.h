/*
 * Adds the festival and the player's inventory to ResponseMessage under union key 30. The
 * festival, material counts and made dishes can each be absent, while the plain bool and the high
 * score start as false and 0, so those values alone do not show that something was set.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/FoodFestivalRawMaterialCount.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The running festival and, when asked for, the player's festival inventory.
struct GetFoodFestivalDataResponse final : ResponseMessage {
    static constexpr int32_t Key = 30;
    int32_t UnionKey() const noexcept override { return Key; }

    bool IsEventActive{};
    std::optional<Models::FoodFestival> FoodFestival;
    std::optional<std::vector<Models::FoodFestivalRawMaterialCount>> RawMaterialsRemainingCount;
    std::optional<std::vector<int32_t>> MadeDishesIds;
    int32_t HighscoreServedCustomers{};
};
PELMORA_DERIVED_RECORD(GetFoodFestivalDataResponse, ResponseMessage, IsEventActive, FoodFestival,
                       RawMaterialsRemainingCount, MadeDishesIds, HighscoreServedCustomers);

} // namespace Pelmora::Models
