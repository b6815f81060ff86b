#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "gameplay/customers/CustomerSpotsManager.h"
#include "gameplay/level/GameplayHeaderManager.h"
#include "state/Configs/LevelConfig.h"

class LevelStartPopup;
class LevelFinishPopup;

// The level loop: the start popup, then the header and its countdown, the customer list
// fed to the spots one entry at a time, the money of released customers added up; the
// level ends once (the last customer gone or the time over) with its stars counted, the
// result recorded and rewarded, and the finish popup opened.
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

    // The number of targets that money + tip reaches.
    static int32_t CountStars(const std::vector<int32_t>& coinTargets, int32_t money, int32_t tip);
    static int32_t NonDelayCustomersCount(const std::vector<Pelmora::Models::Customer>& customers);

    bool isLevelFinished() const { return _isLevelFinished; }
    int32_t servedCustomerCount() const { return _servedCustomerCount; }
    int32_t notServedCustomerCount() const { return _notServedCustomerCount; }
    int32_t totalGainedMoney() const { return _totalGainedMoney; }
    int32_t totalGainedTip() const { return _totalGainedTip; }
    int32_t totalGainedXP() const { return _totalGainedXP; }

    // Set by the scene builder.
    engine::Ref<GameplayHeaderManager> _headerManager;
    engine::Ref<CustomerSpotsManager> _customerSpotsManager;
    engine::Ref<LevelStartPopup> _levelStartPopup;
    engine::Ref<LevelFinishPopup> _levelFinishPopup;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnLevelStartPopupPlayed();
    engine::Routine FinishLevel();

    bool _isLevelFinished = false;
    int32_t _nextCustomerIndex = 0;
    int32_t _servedCustomerCount = 0;
    int32_t _notServedCustomerCount = 0;
    int32_t _totalGainedMoney = 0;
    int32_t _totalGainedTip = 0;
    int32_t _totalGainedXP = 0;
};
