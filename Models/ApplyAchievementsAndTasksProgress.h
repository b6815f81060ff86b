/*
 * Batches two kinds of progress into one queued gameplay action; the derived-record macro joins
 * both lists to the fields of `GameplayActionBase`.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/AchievementProgress.h"
#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"
#include "Models/TaskProgress.h"

namespace Pelmora::Models {

// Achievement and stage-task progress accumulated since the last send.
struct ApplyAchievementsAndTasksProgress final : GameplayActionBase {
    // Equals this type's position, counted from 0, in the `GameplayActionUnion` list, so the two
    // must change together.
    static constexpr int32_t Key = 8;
    int32_t UnionKey() const noexcept override { return Key; }

    // A null list and an empty one are different states, so test the optional before iterating.
    std::optional<std::vector<Models::AchievementProgress>> AchievementsProgress;
    std::optional<std::vector<Models::TaskProgress>> TasksProgress;
};
PELMORA_DERIVED_RECORD(ApplyAchievementsAndTasksProgress, GameplayActionBase, AchievementsProgress,
                       TasksProgress);

} // namespace Pelmora::Models
