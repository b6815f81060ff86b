#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/GeneralResources.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "gameplay/customers/CustomerSpotsManager.h"
#include "gameplay/level/GameplayHeaderManager.h"
#include "gameplay/level/LevelLoop.h"
#include "gameplay/level/LevelResult.h"
#include "state/Configs/LevelConfig.h"

class LevelStartPopup;
class LevelFinishPopup;

// A kitchen level on the level loop: the start popup, then the header and its countdown,
// the customer list fed to the spots one entry at a time, the money of released customers
// added up in the level's one result; at the end its stars are counted (before the wait),
// the result recorded and rewarded, and the finish popup opened with it.
class GameplayManager : public LevelLoop {
public:
    static inline GameplayManager* Instance = nullptr;
    // The level being played; kept across a restart.
    static inline std::optional<Pelmora::Models::LevelConfig> LevelConfig;
    // From the end of the start popup to the finish.
    static inline bool IsInGameplay = false;

    void StartLevel(int32_t levelNumber);
    void OnCustomerReleased(const CustomerRelease& release) override;
    void ToGetNextCustomer(int32_t spotIndex) override;
    void OnFoodDroppedInTrashBin(int32_t money);

    static int32_t NonDelayCustomersCount(const std::vector<Pelmora::Models::Customer>& customers);

    const LevelResult& result() const { return _result; }
    int32_t servedCustomerCount() const { return _result.ServedCustomers; }
    int32_t notServedCustomerCount() const { return _result.NotServedCustomers; }
    int32_t totalGainedMoney() const { return _result.Money; }
    int32_t totalGainedTip() const { return _result.Tip; }
    int32_t totalGainedXP() const { return _result.XP; }

    // Raised at every change of the result, after it; the header shows it from here.
    engine::Event<const LevelResult&, const LevelResultChange&> onResultChanged;

    // Set by the scene builder.
    engine::Ref<GameplayHeaderManager> _headerManager;
    engine::Ref<LevelStartPopup> _levelStartPopup;
    engine::Ref<LevelFinishPopup> _levelFinishPopup;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnLevelStartPopupPlayed();
    void SetInGameplay(bool inGameplay) override { IsInGameplay = inGameplay; }
    void OnCustomersGone() override;
    void RecordResult() override;
    void ShowResult() override;
    // Each new item's introduction in turn, then the customers.
    engine::Routine IntroduceNewItemsThenOpen();

    // Counted when the customers have gone, before the finish's wait.
    int32_t _stars = 0;
    bool _canWatchAd = false;
    std::optional<Pelmora::Models::GeneralResources> _extraRewards;
    int32_t _nextCustomerIndex = 0;
    LevelResult _result;
};
