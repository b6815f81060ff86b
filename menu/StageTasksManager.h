#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/Configs/TaskAction.h"

// The stage tasks. Default until the menu is built: reports are only kept.
class StageTasksManager {
public:
    static void OnTaskActionDone(Pelmora::Models::TaskAction action, int32_t amount,
                                 const std::optional<std::vector<std::string>>& targets);

    // Whether the player has burnt food before (a burn task has progress); the cooking code
    // offers the burnt-food tutorial only when not. Default: the value below.
    static bool HasBurntFoodBefore() { return DefaultHasBurntFoodBefore; }
    static inline bool DefaultHasBurntFoodBefore = false;

    // What the default received, for the tests of its callers.
    struct Report {
        Pelmora::Models::TaskAction action;
        int32_t amount;
        std::optional<std::vector<std::string>> targets;
    };
    static std::vector<Report> DefaultReports;
};
