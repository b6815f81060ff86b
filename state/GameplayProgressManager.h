#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/GameplayProgress.h"
#include "engine/Clock.h"
#include "engine/Signal.h"
#include "state/Configs/TaskAction.h"
#include "state/Configs/StageConfig.h"
#include "state/Configs/JsonMapping.h"

// The stored form of a stage item also carries its in-memory upgrade time.
template <> struct JsonFields<Pelmora::Models::StageItem> {
    using R = Pelmora::Models::StageItem;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, Name), PELMORA_JSON_FIELD(R, Level),
                        PELMORA_JSON_FIELD(R, UpgradeTimeString), PELMORA_JSON_FIELD(R, UpgradeDateTime));
};

// The player's progress: unlocked stages with their items, stars and tasks, and the
// achievements. Every change is made on the live record, which is then stored whole in
// the encrypted preference "GameplayProgress". An operation on a stage that is not
// unlocked, or a claim without progress, is logged and changes nothing.
class GameplayProgressManager {
public:
    static constexpr const char* PreferenceKey = "GameplayProgress";
    // Where an unreadable stored record is kept aside.
    static constexpr const char* UnreadableKey = "GameplayProgress_unreadable";

    static void Initialize();
    static void Initialize(Pelmora::Models::GameplayProgress gameplayProgress);

    // The live record; its lists are never none.
    static Pelmora::Models::GameplayProgress& GameplayProgress();
    // The stage's entry of the live record, or null. The pointer is valid until the next
    // stage is unlocked or the record is replaced.
    static Pelmora::Models::UnlockedStageData* GetUnlockedStageData(Pelmora::Models::Stage stage);

    static void UnlockStage(const Pelmora::Models::StageConfig& stageConfig);
    static void UpgradeRestaurantItem(Pelmora::Models::Stage stage, const std::string& itemName,
                                      engine::Clock::TimePoint upgradeEndTimeInUTC);
    static void SkipRestaurantItemUpgradeDuration(Pelmora::Models::Stage stage, const std::string& itemName);
    // The item's new level (0 when the stage is not unlocked).
    static int32_t UpgradeKitchenItem(Pelmora::Models::Stage stage, const std::string& itemName);
    static void RefillFood(Pelmora::Models::Stage stage, int32_t finalAmount);
    static void UseRefillableFood(Pelmora::Models::Stage stage);
    static void FinishLevel(Pelmora::Models::Stage stage, int32_t levelNumber, int32_t gainedStars);
    static void ApplyStageTaskProgress(Pelmora::Models::Stage stage, int32_t taskID, int32_t amount);
    static void ClaimTask(Pelmora::Models::Stage stage, int32_t taskID);
    static void ApplyAchievementProgress(int32_t achievementID, int32_t amount);
    static void ClaimAchievement(int32_t achievementID);

    // "yyyy,MM,dd,HH,mm,ss" of a time point.
    static std::string ToDateTimeText(engine::Clock::TimePoint time);

    static void Reset();

    // Signals to the floors above (subscribers run at once, by order):
    // The progress was loaded or replaced (raised last). Order 0: the achievements rebuild
    // their view of it.
    static engine::Signal<>& ProgressLoaded();
    // A stage task's action was done (raised after the progress is stored): action, amount,
    // targets. Order 0: the stage tasks count it.
    static engine::Signal<Pelmora::Models::TaskAction, int32_t, const std::optional<std::vector<std::string>>&>&
    TaskActionDone();

private:
    static void Save();
};
