/*
 * Shows one stage task as a progress row and pays its reward on a claim. The claim checks the
 * stored progress rather than the row's copy, then marks the task, queues the claim action and
 * credits the rewards and XP together. The row then starts the reward particles and calls
 * Initialize again with the changed entry. Initialize has to run before a claim, which works from
 * the stage and task it stored.
 */
#include "menu/StageTask.h"

#include <memory>

#include "Models/ClaimTask.h"
#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "gameplay/level/GameplayManager.h"
#include "menu/MainMenuHeaderManager.h"
#include "menu/MenuStoreStep.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"

namespace M = Pelmora::Models;

void StageTask::Initialize(M::Stage stage, const M::StageTask& taskData, const std::optional<M::TaskData>& taskProgressData) {
    _stage = stage;
    _taskData = taskData;
    _taskProgressData = taskProgressData;
    // A task without a progress entry shows as 0 and not claimed.
    const int32_t p = taskProgressData ? taskProgressData->Progress : 0;
    const bool claimed = taskProgressData && taskProgressData->IsClaimed;
    if (_descriptionLocalize) {
        // The stage and the ID form the text key, so ID 4 gives a key ending in _4_description.
        _descriptionLocalize->SetKey("task_" + M::EnumName(stage) + "_" + std::to_string(taskData.ID) + "_description");
    }
    ShowProgress(p, taskData.RequiredAmount, claimed, taskData.RewardXP, taskData.Rewards.value_or(M::GeneralResources{}));
}

void StageTask::OnClaimButtonClick() {
    // Claimed only when completed and not claimed yet: a second tap before the row
    // changes, or the back key on a hidden button, claims nothing.
    M::UnlockedStageData* data = GameplayProgressManager::GetUnlockedStageData(_stage);
    const M::TaskData* entry = nullptr;
    if (data && data->TasksData) {
        for (const auto& t : *data->TasksData) {
            if (t.TaskID == _taskData.ID) entry = &t;
        }
    }
    if (!entry || entry->IsClaimed || entry->Progress < _taskData.RequiredAmount) {
        engine::Log::Info("StageTask: the task " + std::to_string(_taskData.ID) + " cannot be claimed");
        return;
    }
    const M::GeneralResources rewards = _taskData.Rewards.value_or(M::GeneralResources{});
    // The four changes belong together: a task marked as claimed without its reward could not be
    // claimed again.
    RunAsOneStoreStep([this, &rewards] {
        GameplayProgressManager::ClaimTask(_stage, _taskData.ID);
        auto action = std::make_unique<M::ClaimTask>();
        action->Stage = _stage;
        action->TaskID = _taskData.ID;
        GameplayActionsManager::ProcessGameplayAction(std::move(action), !GameplayManager::IsInGameplay);
        GeneralResourcesManager::GiveRewardToPlayer(rewards);
        LevelUpManager::GiveXPToPlayer(_taskData.RewardXP);
    });
    if (auto* header = MainMenuHeaderManager::Instance) {
        if (rewards.Coin > 0 && _coinReward) header->PlayCoinParticlesAnimation(_coinReward->transform().position());
        if (rewards.Gem > 0 && _gemReward) header->PlayGemParticlesAnimation(_gemReward->transform().position());
    }
    // The entry is looked up again, because the pointer found above leads into a list that the
    // store step may have changed.
    const M::TaskData* after = nullptr;
    for (const auto& t : *data->TasksData) {
        if (t.TaskID == _taskData.ID) after = &t;
    }
    Initialize(_stage, _taskData, after ? std::optional<M::TaskData>(*after) : std::nullopt);
}
