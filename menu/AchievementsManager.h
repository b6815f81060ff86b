#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/Configs/AchievementAction.h"

// The achievements. Default until the menu is built: no table, reports are only kept.
class AchievementsManager {
public:
    static void Initialize();
    static void OnAchievementActionDone(Pelmora::Models::AchievementAction action, int32_t amount,
                                        const std::optional<std::string>& target);
    static void ResetConsecutiveAchievement(Pelmora::Models::AchievementAction action);

    // What the default received, for the tests of its callers.
    struct Report {
        Pelmora::Models::AchievementAction action;
        int32_t amount;
        std::optional<std::string> target;
    };
    static std::vector<Report> DefaultReports;
    static int DefaultInitializeCount;
};
