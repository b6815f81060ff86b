#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/FoodFestival.h"
#include "Models/FoodFestivalAdditionalTimeAfterLossOffer.h"
#include "Models/FoodFestivalDifficultyLevel.h"
#include "Models/FoodFestivalFinishRun.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "festival/FoodFestivalFinishRunPopup.h"
#include "festival/FoodFestivalGameplayHeaderManager.h"
#include "festival/FoodFestivalGameplayStartPopup.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"
#include "gameplay/customers/CustomerSpotsManager.h"
#include "gameplay/level/LevelLoop.h"

// The festival run on the level loop: an endless timed shift in the festival stage's
// kitchen. It feeds the customer spots with generated customers, steps the difficulty up
// after a number of served customers (and offers a free upgrade), turns leaving customers
// into bonus seconds, offers to buy more time when the countdown ends, and at the end
// rewards the run by its milestones.
class FoodFestivalGameplayManager : public LevelLoop {
public:
    static inline FoodFestivalGameplayManager* Instance = nullptr;
    // From the end of the start popup until the results are shown.
    static inline bool IsInGameplay = false;

    // The share of a customer's money paid as tip within the tip window.
    static constexpr float CustomerTipRatio = 0.1f;
    static constexpr const char* TimeOverTitleKey = "dialog_popup_food_festival_time_over_title";
    static constexpr const char* TimeOverCoinAndGemMessageKey =
        "dialog_popup_food_festival_time_over_message_1";
    static constexpr const char* TimeOverCoinMessageKey = "dialog_popup_food_festival_time_over_message_2";
    static constexpr const char* TimeOverGemMessageKey = "dialog_popup_food_festival_time_over_message_3";

    void StartLevel();
    void IncreaseDifficultyLevel();
    void OnTimeOver();
    void OnAcceptAdditionalTimeOffer(const Pelmora::Models::FoodFestivalAdditionalTimeAfterLossOffer& offer);
    // Closes the time-over question, then ends the run once.
    void CheckLevelFinished();
    void ToGetNextCustomer(int32_t spotIndex) override;
    void OnCustomerReleased(const CustomerRelease& release) override;

    const std::optional<Pelmora::Models::FoodFestivalDifficultyLevel>& currentDifficultyLevel() const {
        return _currentDifficultyLevel;
    }
    int32_t servedCustomersInCurrentDifficulty() const { return _servedCustomersInCurrentDifficulty; }
    int32_t nextAdditionalTimeAfterLossOfferIndex() const { return _nextAdditionalTimeAfterLossOfferIndex; }
    int32_t usedAdditionalTimeAfterLossOffers() const { return _usedAdditionalTimeAfterLossOffers; }
    int32_t servedCustomerCount() const { return _servedCustomerCount; }
    int32_t notServedCustomerCount() const { return _notServedCustomerCount; }
    // The time-over question is open (the run stands still meanwhile).
    bool isTimeOverPending() const { return _holdsTimeOverPause; }

    // Set by the scene builder.
    engine::Ref<FoodFestivalGameplayHeaderManager> _headerManager;
    engine::Ref<FoodFestivalGameplayStartPopup> _startPopup;
    engine::Ref<FoodFestivalUpgradeKitchenEquipmentPopup> _upgradePopup;
    engine::Ref<FoodFestivalFinishRunPopup> _finishRunPopup;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnStartPopupPlayed();
    void AskForAdditionalTime(const Pelmora::Models::FoodFestivalAdditionalTimeAfterLossOffer& offer);
    void ReleaseTimeOverPause();
    void SetInGameplay(bool inGameplay) override { IsInGameplay = inGameplay; }
    void RecordResult() override;
    void ShowResult() override;

    // The run's result, built and rewarded in the finish's batch.
    Pelmora::Models::FoodFestivalFinishRun _run;
    std::optional<Pelmora::Models::FoodFestivalDifficultyLevel> _currentDifficultyLevel;
    int32_t _servedCustomersInCurrentDifficulty = 0;
    int32_t _nextAdditionalTimeAfterLossOfferIndex = 0;
    int32_t _usedAdditionalTimeAfterLossOffers = 0;
    int32_t _servedCustomerCount = 0;
    int32_t _notServedCustomerCount = 0;
    bool _holdsTimeOverPause = false;
};
