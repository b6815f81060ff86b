#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Signal.h"
#include "state/Configs/PlayerLevel.h"
#include "state/ILevelUpRewardPresenter.h"

// The experience level: the encrypted preferences "Level" and "XP" are the values; this
// is their only writer. The level rises by the player-level table of the configuration.
class LevelUpManager {
public:
    static constexpr const char* LevelKey = "Level";
    static constexpr const char* XPKey = "XP";

    // The start values of a new player (stored values stay), then the next level's row.
    static void Initialize();
    static void Initialize(int32_t level, int32_t xp);
    // Adds experience, with at most one level-up.
    static void GiveXPToPlayer(int32_t xp);
    // The experience the next level needs, or -1 at the top of the table.
    static int32_t NextLevelRequiredXP();
    static void SetNextLevel();

    static const std::optional<Pelmora::Models::PlayerLevel>& NextLevelData();
    static void Reset();

    // The current reward presenter (the reward popup registers itself as it wakes and leaves
    // as it is destroyed; the last one to wake is current). Null: none.
    static void SetRewardPresenter(ILevelUpRewardPresenter* presenter);
    static void ClearRewardPresenter(ILevelUpRewardPresenter* presenter);  // only if it is current

    // Signals to the floors above (subscribers run at once, by order):
    // A new player reached the start level (raised before the level is stored). Order 0: the
    // achievements count one level-up.
    static engine::Signal<>& StartLevelReached();
    // A level-up is stored (raised after the new level and the surplus XP are written, before
    // the next level's row is read). Order 0: the achievements count it; order 1: the main
    // menu rebuilds its stage list.
    static engine::Signal<>& LeveledUp();
    static constexpr int LeveledUpAchievementsOrder = 0;
    static constexpr int LeveledUpStagesOrder = 1;
    // The XP or level changed (raised last in GiveXPToPlayer). Order 0: the main menu's header.
    static engine::Signal<>& XPChanged();
};
