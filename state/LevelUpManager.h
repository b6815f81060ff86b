#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "state/Configs/PlayerLevel.h"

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
};
