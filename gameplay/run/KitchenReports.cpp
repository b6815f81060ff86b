/*
 * Each signal is a static inside its function, so it is made on first use, whatever order the
 * program's globals are set up in, and raisers and subscribers share the same one.
 */
#include "gameplay/run/KitchenReports.h"

engine::Signal<Pelmora::Models::TaskAction, int32_t, const KitchenReports::Targets&>&
KitchenReports::TaskActionDone() {
    static engine::Signal<Pelmora::Models::TaskAction, int32_t, const Targets&> signal;
    return signal;
}

engine::Signal<Pelmora::Models::AchievementAction, int32_t, const std::optional<std::string>&>&
KitchenReports::AchievementActionDone() {
    static engine::Signal<Pelmora::Models::AchievementAction, int32_t, const std::optional<std::string>&>
        signal;
    return signal;
}

engine::Signal<Pelmora::Models::AchievementAction>& KitchenReports::StreakBroken() {
    static engine::Signal<Pelmora::Models::AchievementAction> signal;
    return signal;
}
