/*
 * Describes one stage task by what it counts, how much is needed and what it pays, with its member
 * list for the JSON mapping.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/GeneralResources.h"
#include "state/Configs/TaskAction.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// A task of a stage. No targets means any target.
struct StageTask {
    int32_t ID = 0;
    TaskAction Action = TaskAction::ServeFood;
    // There are two kinds of empty here, no list at all and a list without entries; test for the
    // list before walking it.
    std::optional<std::vector<std::string>> Targets;
    int32_t RequiredAmount = 0;
    std::optional<GeneralResources> Rewards;
    int32_t RewardXP = 0;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::StageTask> {
    using R = Pelmora::Models::StageTask;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, ID), PELMORA_JSON_FIELD(R, Action),
                        PELMORA_JSON_FIELD(R, Targets), PELMORA_JSON_FIELD(R, RequiredAmount),
                        PELMORA_JSON_FIELD(R, Rewards), PELMORA_JSON_FIELD(R, RewardXP));
};
