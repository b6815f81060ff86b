#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "state/Configs/AchievementAction.h"
#include "state/Configs/TaskAction.h"

// What a kitchen level reports to the stage tasks and the achievements above it. Each signal
// is raised at the very step that earns it (a food cooked, a customer gone, the finish's
// record), inside whatever store batch that step runs in; subscribers run at once, so the
// counts are stored in the same order and the same commit as the step itself. A festival run
// reports none of them.
class KitchenReports {
public:
    using Targets = std::optional<std::vector<std::string>>;

    // A stage task's action was done: action, amount, the items it concerns (none: any).
    // Order 0: the stage tasks count it.
    static engine::Signal<Pelmora::Models::TaskAction, int32_t, const Targets&>& TaskActionDone();
    // An achievement's action was done: action, amount, what it concerns (a customer's skin
    // type; none: anything). Order 0: the achievements count it.
    static engine::Signal<Pelmora::Models::AchievementAction, int32_t, const std::optional<std::string>&>&
    AchievementActionDone();
    // A streak achievement's run was broken. Order 0: the achievements start it again.
    static engine::Signal<Pelmora::Models::AchievementAction>& StreakBroken();
};
