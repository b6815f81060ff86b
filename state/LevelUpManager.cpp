#include "state/LevelUpManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "state/GameplayConfigsManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/PlayerPrefsManager.h"
#include "engine/Runtime.h"

namespace {

constexpr const char* PlayerLevelsFile = "PlayerLevels";

struct State {
    std::vector<Pelmora::Models::PlayerLevel> playerLevels;
    std::optional<Pelmora::Models::PlayerLevel> nextLevelData;
};

State& S() {
    static State state;
    return state;
}

ILevelUpRewardPresenter* rewardPresenter = nullptr;

// The next level's row follows the stored level, also when a store batch that raised it is
// rolled back.
void StoreLevel(int32_t level) {
    engine::PlayerPrefs::OnRollback(&S(), [] { LevelUpManager::SetNextLevel(); });
    PlayerPrefsManager::SetInt(LevelUpManager::LevelKey, level);
}

} // namespace

void LevelUpManager::SetRewardPresenter(ILevelUpRewardPresenter* presenter) {
    rewardPresenter = presenter;
}

void LevelUpManager::ClearRewardPresenter(ILevelUpRewardPresenter* presenter) {
    if (rewardPresenter == presenter) {
        rewardPresenter = nullptr;
    }
}

engine::Signal<>& LevelUpManager::StartLevelReached() {
    static engine::Signal<> signal;
    return signal;
}

engine::Signal<>& LevelUpManager::LeveledUp() {
    static engine::Signal<> signal;
    return signal;
}

engine::Signal<>& LevelUpManager::XPChanged() {
    static engine::Signal<> signal;
    return signal;
}

void LevelUpManager::Reset() {
    S() = State{};
}

const std::optional<Pelmora::Models::PlayerLevel>& LevelUpManager::NextLevelData() {
    return S().nextLevelData;
}

void LevelUpManager::Initialize() {
    engine::PlayerPrefsBatch batch; // the start values and the level-up they report are one commit
    if (!PlayerPrefsManager::HasKey(LevelKey)) {
        // Reaching the start level counts as one level-up.
        StartLevelReached().Raise();
    }
    PlayerPrefsManager::SetIntIfNotExists(LevelKey, 1);
    PlayerPrefsManager::SetIntIfNotExists(XPKey, 0);
    SetNextLevel();
}

void LevelUpManager::Initialize(int32_t level, int32_t xp) {
    engine::PlayerPrefsBatch batch; // both values or neither
    StoreLevel(level);
    PlayerPrefsManager::SetInt(XPKey, xp);
    SetNextLevel();
}

void LevelUpManager::SetNextLevel() {
    S().playerLevels.clear();
    try {
        auto table =
            GameplayConfigsManager::ReadFile<std::vector<Pelmora::Models::PlayerLevel>>({PlayerLevelsFile});
        if (table) {
            S().playerLevels = std::move(*table);
        } else {
            engine::Log::Error("LevelUpManager: the player-level table is missing; no level can be reached");
        }
    } catch (const std::exception&) {
        // Logged by the reader; with no table the player stays at the top level.
    }
    S().nextLevelData.reset();
    int32_t next = GeneralResourcesManager::SaturatingAdd(PlayerPrefsManager::GetInt(LevelKey), 1);
    for (const auto& row : S().playerLevels) {
        if (row.Level == next) {
            S().nextLevelData = row;
            break;
        }
    }
}

int32_t LevelUpManager::NextLevelRequiredXP() {
    return S().nextLevelData ? S().nextLevelData->RequiredXP : -1;
}

void LevelUpManager::GiveXPToPlayer(int32_t xp) {
    int32_t total = GeneralResourcesManager::SaturatingAdd(PlayerPrefsManager::GetInt(XPKey), xp);
    if (!S().nextLevelData || total < S().nextLevelData->RequiredXP) {
        PlayerPrefsManager::SetInt(XPKey, total);
    } else {
        // The level's rewards, the new level and experience and what they report are one commit.
        engine::PlayerPrefsBatch batch;
        Pelmora::Models::PlayerLevel next = *S().nextLevelData;
        int32_t level = PlayerPrefsManager::GetInt(LevelKey);
        int32_t newLevel = GeneralResourcesManager::SaturatingAdd(level, 1);
        engine::Log::Info("LevelUpManager: level " + std::to_string(newLevel) + " reached");
        // The reward popup grants the level's rewards as it opens; where no popup is loaded
        // they are granted here, so a level-up never loses them.
        if (rewardPresenter) {
            rewardPresenter->PresentLevelUpRewards(newLevel, next.Rewards);
        } else {
            GeneralResourcesManager::GiveRewardToPlayer(next.Rewards);
        }
        // The surplus stays, even when it already reaches the following level.
        PlayerPrefsManager::SetInt(XPKey,
                                   GeneralResourcesManager::SaturatingAdd(total, -int64_t{next.RequiredXP}));
        StoreLevel(newLevel);
        LeveledUp().Raise();
        SetNextLevel();
    }
    XPChanged().Raise();
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    LevelUpManager::Reset();
}};
} // namespace
