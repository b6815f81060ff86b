#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"

// Who shows a new level's rewards to the player. The shell's reward popup implements it and
// registers itself with LevelUpManager while it is the current popup. Presenting grants the
// rewards as the popup opens; with no presenter registered the level-up grants them itself,
// so a level-up never loses them.
class ILevelUpRewardPresenter {
public:
    virtual ~ILevelUpRewardPresenter() = default;
    virtual void PresentLevelUpRewards(int32_t newLevel,
                                       const std::optional<Pelmora::Models::GeneralResources>& rewards) = 0;
};
