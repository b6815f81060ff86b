/*
 * Holds one achievement as plain data, together with the table JsonMapping walks to read and write
 * it; a member left out of that table would be neither loaded nor saved.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/GeneralResources.h"
#include "state/Configs/AchievementAction.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// A game-wide achievement. No targets means any target.
struct Achievement {
    int32_t ID = 0;
    AchievementAction Action = AchievementAction::ServeCustomer;
    // A missing or null list stays nullopt, while [] reads as a list that is present but empty.
    std::optional<std::vector<std::string>> Targets;
    int32_t RequiredAmount = 0;
    std::optional<GeneralResources> Rewards;
    int32_t RewardXP = 0;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::Achievement> {
    using R = Pelmora::Models::Achievement;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, ID), PELMORA_JSON_FIELD(R, Action),
                        PELMORA_JSON_FIELD(R, Targets), PELMORA_JSON_FIELD(R, RequiredAmount),
                        PELMORA_JSON_FIELD(R, Rewards), PELMORA_JSON_FIELD(R, RewardXP));
};
