/*
 * Keeps the player's progress as one in-memory record and writes that record whole to the
 * encrypted preferences after every change. Stage operations look up the stage's entry, change it
 * in place and then call Save, so the stored form follows the live one. Loading, replacing and
 * resetting all pass through Normalise, because the other methods dereference the optional lists
 * without checking them. ProgressLoaded and TaskActionDone are raised last, after the record has
 * its new state, so a subscriber that reads the record sees the finished change.
 */
#include "state/GameplayProgressManager.h"

#include <cstdio>

#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "state/GeneralResourcesManager.h"
#include "state/PlayerPrefsManager.h"
#include "engine/Runtime.h"

using namespace Pelmora::Models;

namespace {

// A function-local static, built on first use. It starts with its two outer lists present, so a
// lookup made before Initialize finds an empty list. Its address stays the same for the whole run
// even when the contents are replaced, and Save relies on this when it passes that address to
// OnRollback.
Pelmora::Models::GameplayProgress& Live() {
    static Pelmora::Models::GameplayProgress progress{std::vector<UnlockedStageData>{},
                                                      std::vector<AchievementData>{}};
    return progress;
}

// Lists that arrive as none (from the server or an old store) become empty lists.
void Normalise(Pelmora::Models::GameplayProgress& progress) {
    if (!progress.UnlockedStagesData)
        progress.UnlockedStagesData.emplace();
    if (!progress.AchievementsData)
        progress.AchievementsData.emplace();
    // The outer list has to exist before this loop can dereference it, so the check above comes
    // first.
    for (auto& stage : *progress.UnlockedStagesData) {
        if (!stage.StageItems)
            stage.StageItems.emplace();
        if (!stage.LevelsStars)
            stage.LevelsStars.emplace();
        if (!stage.TasksData)
            stage.TasksData.emplace();
    }
}

// The shared entry check of the stage operations. The operation name serves only the log text, and
// the caller must return on null before touching or saving anything.
UnlockedStageData* StageOrLog(Stage stage, const char* operation) {
    UnlockedStageData* data = GameplayProgressManager::GetUnlockedStageData(stage);
    if (!data) {
        engine::Log::Error(std::string("GameplayProgressManager.") + operation + ": the stage " +
                           EnumName(stage) + " is not unlocked");
    }
    return data;
}

// Names are compared exactly, and the first match wins. The pointer leads into the item list, so
// it goes stale once an item is added.
StageItem* FindItem(UnlockedStageData& data, const std::string& itemName) {
    for (auto& item : *data.StageItems) {
        if (item.Name == itemName)
            return &item;
    }
    return nullptr;
}

// The item after one more upgrade; a new item starts at level 1.
StageItem& Upgrade(UnlockedStageData& data, const std::string& itemName) {
    if (StageItem* item = FindItem(data, itemName)) {
        // The addition saturates, so a level already at the integer limit stays there and does not
        // wrap to a negative value.
        item->Level = GeneralResourcesManager::SaturatingAdd(item->Level, 1);
        return *item;
    }
    StageItem item{};
    item.Name = itemName;
    item.Level = 1;
    data.StageItems->push_back(std::move(item));
    // The reference points at the stored element, not at the moved-from local, so the caller can
    // still set its time text. Use it before the list grows again.
    return data.StageItems->back();
}

} // namespace

void GameplayProgressManager::Reset() {
    Live() = Pelmora::Models::GameplayProgress{};
    // A default record may hold no lists at all, and the lookups would then dereference an empty
    // optional.
    Normalise(Live());
}

Pelmora::Models::GameplayProgress& GameplayProgressManager::GameplayProgress() {
    return Live();
}

void GameplayProgressManager::Save() {
    // A store batch that is rolled back takes the record back to its stored form.
    engine::PlayerPrefs::OnRollback(&Live(), [] {
        try {
            // Parsing comes before the assignment, so a stored text that cannot be read leaves the
            // live record as it was. The failure is logged here and does not leave the callback.
            auto stored = PlayerPrefsManager::GetJson<Pelmora::Models::GameplayProgress>(PreferenceKey);
            Live() = stored ? std::move(*stored) : Pelmora::Models::GameplayProgress{};
            Normalise(Live());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("GameplayProgressManager: the progress cannot be read again: ") +
                               e.what());
        }
    });
    PlayerPrefsManager::SetJson(PreferenceKey, Live());
}

// Loads the record at start-up. Nothing is written back on success; an absent preference simply
// gives an empty record.
void GameplayProgressManager::Initialize() {
    std::optional<Pelmora::Models::GameplayProgress> stored;
    try {
        stored = PlayerPrefsManager::GetJson<Pelmora::Models::GameplayProgress>(PreferenceKey);
    } catch (const std::exception& e) {
        // An unreadable record must not hold the start-up: it is kept aside for a later
        // look and the player starts empty until the server's account arrives.
        engine::Log::Error(
            std::string("GameplayProgressManager: the stored progress cannot be read and is kept "
                        "under \"") +
            UnreadableKey + "\": " + e.what());
        // The raw text is copied before anything can call Save, which would overwrite the only
        // copy under the main key.
        PlayerPrefsManager::SetRawText(UnreadableKey, PlayerPrefsManager::GetRawText(PreferenceKey));
        stored.reset();
    }
    Live() = stored ? std::move(*stored) : Pelmora::Models::GameplayProgress{};
    Normalise(Live());
    ProgressLoaded().Raise();
}

engine::Signal<>& GameplayProgressManager::ProgressLoaded() {
    static engine::Signal<> signal;
    return signal;
}

engine::Signal<Pelmora::Models::TaskAction, int32_t, const std::optional<std::vector<std::string>>&>&
GameplayProgressManager::TaskActionDone() {
    static engine::Signal<Pelmora::Models::TaskAction, int32_t, const std::optional<std::vector<std::string>>&>
        signal;
    return signal;
}

void GameplayProgressManager::Initialize(Pelmora::Models::GameplayProgress gameplayProgress) {
    Normalise(gameplayProgress);
    Live() = std::move(gameplayProgress);
    // Unlike the start-up load, a record handed in is stored at once, before subscribers rebuild
    // from it.
    Save();
    ProgressLoaded().Raise();
}

UnlockedStageData* GameplayProgressManager::GetUnlockedStageData(Stage stage) {
    for (auto& data : *Live().UnlockedStagesData) {
        if (data.Stage == stage)
            return &data;
    }
    return nullptr;
}

void GameplayProgressManager::UnlockStage(const StageConfig& stageConfig) {
    if (GetUnlockedStageData(stageConfig.Name)) {
        engine::Log::Error("GameplayProgressManager.UnlockStage: the stage " + EnumName(stageConfig.Name) +
                           " is already unlocked");
        return;
    }
    UnlockedStageData data{};
    data.Stage = stageConfig.Name;
    data.RefillableFoodRemainedCount = stageConfig.RefillableFoodInitialCount;
    // This entry does not pass through Normalise, so its three lists are created here; the other
    // methods dereference them directly.
    data.StageItems.emplace();
    data.LevelsStars.emplace();
    data.TasksData.emplace();
    Live().UnlockedStagesData->push_back(std::move(data));
    Save();
}

void GameplayProgressManager::UpgradeRestaurantItem(Stage stage, const std::string& itemName,
                                                    engine::Clock::TimePoint upgradeEndTimeInUTC) {
    UnlockedStageData* data = StageOrLog(stage, "UpgradeRestaurantItem");
    if (!data)
        return;
    // The level rises as soon as the upgrade starts; the end time is only recorded beside it. Code
    // that needs to know whether the upgrade has finished must look at the time, not the level.
    Upgrade(*data, itemName).UpgradeTimeString = ToDateTimeText(upgradeEndTimeInUTC);
    Save();
}

void GameplayProgressManager::SkipRestaurantItemUpgradeDuration(Stage stage, const std::string& itemName) {
    UnlockedStageData* data = StageOrLog(stage, "SkipRestaurantItemUpgradeDuration");
    if (!data)
        return;
    StageItem* item = FindItem(*data, itemName);
    if (!item)
        return;
    // The level was already raised when the upgrade began, so skipping only moves the end time to
    // now. An item the stage does not hold returns above without a log entry or a save.
    item->UpgradeTimeString = ToDateTimeText(engine::Clock::UtcNow());
    Save();
}

int32_t GameplayProgressManager::UpgradeKitchenItem(Stage stage, const std::string& itemName) {
    UnlockedStageData* data = StageOrLog(stage, "UpgradeKitchenItem");
    if (!data)
        return 0;
    StageItem& item = Upgrade(*data, itemName);
    item.UpgradeTimeString = ToDateTimeText(engine::Clock::LocalNow());
    // The level is copied out before saving and signalling, so the returned value does not depend
    // on what a subscriber does to the record.
    int32_t level = item.Level;
    Save();
    static constexpr TaskAction ByLevel[] = {TaskAction::UpgradeToLevelOne, TaskAction::UpgradeToLevelTwo,
                                             TaskAction::UpgradeToLevelThree};
    // Only the first three levels have a task action: a new item reaches level 1 and raises
    // ByLevel[0], while an upgrade from 3 to 4 raises nothing. The check also keeps the array
    // index in range.
    if (level >= 1 && level <= 3) {
        TaskActionDone().Raise(ByLevel[level - 1], 1, std::vector<std::string>{itemName});
    }
    return level;
}

void GameplayProgressManager::RefillFood(Stage stage, int32_t finalAmount) {
    UnlockedStageData* data = StageOrLog(stage, "RefillFood");
    if (!data)
        return;
    // The amount replaces the old count; it is not added to it.
    data->RefillableFoodRemainedCount = finalAmount;
    Save();
}

void GameplayProgressManager::UseRefillableFood(Stage stage) {
    UnlockedStageData* data = StageOrLog(stage, "UseRefillableFood");
    if (!data)
        return;
    // The count stops at zero: 1 becomes 0, and a further use leaves it at 0.
    data->RefillableFoodRemainedCount = std::max(0, data->RefillableFoodRemainedCount - 1);
    Save();
}

void GameplayProgressManager::FinishLevel(Stage stage, int32_t levelNumber, int32_t gainedStars) {
    if (gainedStars <= 0) {
        return; // a lost level leaves no trace
    }
    UnlockedStageData* data = StageOrLog(stage, "FinishLevel");
    if (!data)
        return;
    if (levelNumber < 1) {
        engine::Log::Error("GameplayProgressManager.FinishLevel: no level " + std::to_string(levelNumber));
        return;
    }
    auto& stars = *data->LevelsStars;
    if (stars.size() < static_cast<size_t>(levelNumber)) {
        stars.push_back(gainedStars);
    } else {
        // Level numbers start at 1 and list positions at 0. A replay keeps the better result: with
        // stars {3, 1}, finishing level 2 with 2 stars gives {3, 2}, while finishing level 1 with
        // 2 stars changes nothing.
        stars[levelNumber - 1] = std::max(stars[levelNumber - 1], gainedStars);
    }
    Save();
}

void GameplayProgressManager::ApplyStageTaskProgress(Stage stage, int32_t taskID, int32_t amount) {
    UnlockedStageData* data = StageOrLog(stage, "ApplyStageTaskProgress");
    if (!data)
        return;
    for (auto& task : *data->TasksData) {
        if (task.TaskID == taskID) {
            task.Progress = GeneralResourcesManager::SaturatingAdd(task.Progress, amount);
            Save();
            return;
        }
    }
    // The first progress on a task creates its unclaimed entry with the amount as its start; later
    // amounts add up. Amounts 5 and then 3 give one entry with progress 8.
    data->TasksData->push_back(TaskData{taskID, amount, false});
    Save();
}

void GameplayProgressManager::ClaimTask(Stage stage, int32_t taskID) {
    UnlockedStageData* data = StageOrLog(stage, "ClaimTask");
    if (!data)
        return;
    for (auto& task : *data->TasksData) {
        if (task.TaskID == taskID) {
            // Only the flag is set: progress is not compared with a target here, so that decision
            // belongs to the caller. Claiming again leaves the same state.
            task.IsClaimed = true;
            Save();
            return;
        }
    }
    engine::Log::Error("GameplayProgressManager.ClaimTask: the task " + std::to_string(taskID) +
                       " has no progress");
}

// Achievements belong to the player and not to a stage, so no unlocked stage is needed. Otherwise
// it works like stage tasks: add to the existing entry, or create an unclaimed one.
void GameplayProgressManager::ApplyAchievementProgress(int32_t achievementID, int32_t amount) {
    for (auto& achievement : *Live().AchievementsData) {
        if (achievement.AchievementID == achievementID) {
            achievement.Progress = GeneralResourcesManager::SaturatingAdd(achievement.Progress, amount);
            Save();
            return;
        }
    }
    Live().AchievementsData->push_back(AchievementData{achievementID, amount, false});
    Save();
}

void GameplayProgressManager::ClaimAchievement(int32_t achievementID) {
    for (auto& achievement : *Live().AchievementsData) {
        if (achievement.AchievementID == achievementID) {
            achievement.IsClaimed = true;
            Save();
            return;
        }
    }
    engine::Log::Error("GameplayProgressManager.ClaimAchievement: the achievement " +
                       std::to_string(achievementID) + " has no progress");
}

std::string GameplayProgressManager::ToDateTimeText(engine::Clock::TimePoint time) {
    using namespace std::chrono;
    // Flooring to whole days gives the calendar date, and the rest is the time since midnight with
    // fractions of a second dropped. For example, 5 March 2024 at 07:08:09.9 becomes
    // "2024,03,05,07,08,09". The text carries no time zone.
    auto days = floor<std::chrono::days>(time);
    year_month_day date{days};
    hh_mm_ss clock{floor<seconds>(time - days)};
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d,%02u,%02u,%02ld,%02ld,%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    return buffer;
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    GameplayProgressManager::Reset();
}};
} // namespace
