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
#include "gameplay/level/LevelResult.h"
#include "state/Configs/LevelConfig.h"

class LevelStartPopup;
class LevelFinishPopup;

// The level loop: the start popup, then the header and its countdown, the customer list
// fed to the spots one entry at a time, the money of released customers added up in the
// level's one result; the level ends once (the last customer gone or the countdown's end)
// with its stars counted, the result recorded and rewarded in one store batch, and the
// finish popup opened with it.
class GameplayManager : public engine::Component {
public:
    static inline GameplayManager* Instance = nullptr;
    // The level being played; kept across a restart.
    static inline std::optional<Pelmora::Models::LevelConfig> LevelConfig;
    // From the end of the start popup to the finish.
    static inline bool IsInGameplay = false;

    static constexpr float FinishWaitSeconds = 2.0f;

    void StartLevel(int32_t levelNumber);
    void OnCustomerReleased(bool isServed, int32_t servedOrdersCount, engine::Vector3 moneyPosition, int32_t money,
                            int32_t tip, int32_t xp);
    void ToGetNextCustomer(int32_t spotIndex);
    void CheckFinishLevel();
    void OnFoodDroppedInTrashBin(int32_t money);

    static int32_t NonDelayCustomersCount(const std::vector<Pelmora::Models::Customer>& customers);

    bool isLevelFinished() const { return _isLevelFinished; }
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
    engine::Ref<CustomerSpotsManager> _customerSpotsManager;
    engine::Ref<LevelStartPopup> _levelStartPopup;
    engine::Ref<LevelFinishPopup> _levelFinishPopup;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnLevelStartPopupPlayed();
    // Each new item's introduction in turn, then the customers.
    engine::Routine IntroduceNewItemsThenOpen();
    engine::Routine FinishLevel();
    // Records and rewards the result (inside the finish's store batch).
    void RecordResult(int32_t stars, const std::optional<Pelmora::Models::GeneralResources>& extraRewards);

    bool _isLevelFinished = false;
    int32_t _nextCustomerIndex = 0;
    LevelResult _result;
};
