#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Timer.h"
#include "state/Configs/RestaurantItem.h"

class RestaurantItemsManager;

// One cell of the restaurant page: a piece of furniture or decoration whose upgrades are
// bought and then run for some minutes before they count. Not the configuration record.
class RestaurantItem : public engine::Component {
public:
    static constexpr engine::Vector3 _expandedDesciprtionScale{1.5f, 1.5f, 1.5f};
    static constexpr engine::Color _transparentUpgradeUIColor{1, 1, 1, 0.5f};
    static constexpr const char* NotificationTitleKey = "ingame_notification_restaurant_item_upgrade_title";
    static constexpr const char* NotificationDescriptionKey = "ingame_notification_restaurant_item_upgrade_description";
    // The state a bullet's animator plays while its upgrade runs.
    static constexpr const char* BulletUpgradingState = "Upgrading";

    // A bullet of an upgrade that runs: its animator plays (tinted); stopped, it is white
    // at its own size again. The animator is on the bullet's object.
    static void SetBulletRunning(engine::Image& bullet, bool running);

    void Initialize(const Pelmora::Models::RestaurantItem& restaurantItem, int32_t currentLevel,
                    engine::Clock::TimePoint upgradeEndTime);
    void OnUpgradeUIClick();
    void OnInfoButtonClick();
    void OnUpgradeButtonClick();
    void OnSkipButtonClick();
    void CloseInfo();

    const std::string& ItemName() const { return _itemName; }
    std::string ItemSprite() const;
    bool CanSkipUpgradeWithAd() const;
    bool IsUpgrading() const { return _isUpgrading; }
    // Finished upgrades only, so it stays at 2 while the third one runs.
    int32_t currentLevel() const { return _currentLevel; }
    // For an idle cell this lies in the past. It can also have passed while IsUpgrading is still
    // true, as the timer may start late.
    engine::Clock::TimePoint upgradeEndTime() const { return _upgradeEndTime; }
    // The gems a skip costs now: from the clock, at the time of asking.
    int32_t SkipPrice() const;
    const Pelmora::Models::RestaurantItem& config() const { return _restaurantItem; }

    // Set by the scene builder.
    engine::Ref<RestaurantItemsManager> _restaurantItemsManager;  // the page it sits in: the info popup
    // Set by the scene builder.
    std::string _itemName;
    engine::Ref<LocalizeRtlText> _itemNameLocalize;
    // Index 0 serves level 0, faded, and level 1; index i otherwise belongs to level i + 1.
    std::vector<engine::Ref<engine::Image>> _upgradesUI;
    // Bullet i stands for upgrade i and is lit once the level is above i, or tinted while that
    // upgrade runs.
    std::vector<engine::Ref<engine::Image>> _upgradesBullets;
    engine::Ref<engine::RectTransform> _descriptionRectTransform;
    engine::Ref<engine::GameObject> _infoPanel;
    engine::Ref<engine::GameObject> _upgradeButton;
    engine::Ref<engine::GameObject> _coinGroup;
    engine::Ref<engine::GameObject> _gemGroup;
    engine::Ref<engine::GameObject> _noCostText;
    engine::Ref<engine::Text> _upgradeCoinText;
    engine::Ref<engine::Text> _upgradeGemText;
    engine::Ref<Timer> _upgradeTimer;
    engine::Ref<engine::GameObject> _skipButton;
    // While the skip button is active, either this or the gem face is shown, not both.
    engine::Ref<engine::GameObject> _skipAdFace;
    engine::Ref<engine::GameObject> _skipGemFace;
    engine::Ref<engine::Text> _skipGemText;

private:
    void Update() override;
    // Redraws the cell from its fields and closes its info panel.
    void Build();
    void SetIdleFace();
    void SetUpgradingFace();
    void SetSkipButtonUI();
    void SkipWith(int32_t gemAmount);
    void FinishUpgrade();
    engine::Routine TimerRoutine();

    Pelmora::Models::RestaurantItem _restaurantItem;
    int32_t _currentLevel = 0;
    engine::Clock::TimePoint _upgradeEndTime{};
    // True only while _currentLevel is a valid index into the upgrade list.
    bool _isUpgrading = false;
    uint64_t _upgradeNumber = 0;  // which upgrade a timer belongs to
};
