/*
 * Fills one achievement row from its configuration and the player's progress, and claims its
 * reward. Initialize keeps copies of both records; a click on claim uses the kept configuration
 * but reads the progress anew. The claim, its queued action, the reward and the XP go through as
 * one store step, after which Initialize runs again to redraw the row.
 */
#include "menu/Achievement.h"

#include <memory>

#include "Models/ClaimAchievement.h"
#include "engine/Log.h"
#include "menu/MainMenuHeaderManager.h"
#include "menu/MenuStoreStep.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"

namespace M = Pelmora::Models;

namespace {
// Returns a copy, so the result stays valid when the progress list changes later; it is empty when
// there is no list or no entry with this id.
std::optional<M::AchievementData> Progress(int32_t id) {
    const auto& list = GameplayProgressManager::GameplayProgress().AchievementsData;
    if (list) {
        for (const auto& entry : *list) {
            if (entry.AchievementID == id) return entry;
        }
    }
    return std::nullopt;
}
} // namespace

void Achievement::Initialize(const M::Achievement& achievementData, const std::optional<M::AchievementData>& achievementProgressData) {
    _achievementData = achievementData;
    _achievementProgressData = achievementProgressData;
    // An achievement without a progress entry shows as 0 and unclaimed.
    const int32_t p = achievementProgressData ? achievementProgressData->Progress : 0;
    const bool claimed = achievementProgressData && achievementProgressData->IsClaimed;
    const std::string id = std::to_string(achievementData.ID);
    if (_titleLocalize) _titleLocalize->SetKey("achievement_" + id + "_title");
    if (_descriptionLocalize) _descriptionLocalize->SetKey("achievement_" + id + "_description");
    ShowProgress(p, achievementData.RequiredAmount, claimed, achievementData.RewardXP,
                 achievementData.Rewards.value_or(M::GeneralResources{}));
}

void Achievement::OnClaimButtonClick() {
    // Claimed only when completed and not claimed yet.
    const auto entry = Progress(_achievementData.ID);
    // Tested against the store, because the copy taken in Initialize may be out of date by the
    // time of the click.
    if (!entry || entry->IsClaimed || entry->Progress < _achievementData.RequiredAmount) {
        engine::Log::Info("Achievement: the achievement " + std::to_string(_achievementData.ID) + " cannot be claimed");
        return;
    }
    // Kept outside the step because the particle checks below need the amounts too.
    const M::GeneralResources rewards = _achievementData.Rewards.value_or(M::GeneralResources{});
    RunAsOneStoreStep([this, &rewards] {
        GameplayProgressManager::ClaimAchievement(_achievementData.ID);
        auto action = std::make_unique<M::ClaimAchievement>();
        action->AchievementID = _achievementData.ID;
        GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
        GeneralResourcesManager::GiveRewardToPlayer(rewards);
        LevelUpManager::GiveXPToPlayer(_achievementData.RewardXP);
    });
    if (auto* header = MainMenuHeaderManager::Instance) {
        if (rewards.Coin > 0 && _coinReward) header->PlayCoinParticlesAnimation(_coinReward->transform().position());
        if (rewards.Gem > 0 && _gemReward) header->PlayGemParticlesAnimation(_gemReward->transform().position());
    }
    // Passes the row's own record back in, so the first assignment in Initialize is a harmless
    // self-assignment; only the progress is new.
    Initialize(_achievementData, Progress(_achievementData.ID));
}
