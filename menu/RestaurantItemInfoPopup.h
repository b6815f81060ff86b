#pragma once
#include <optional>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "shell/Timer.h"
#include "state/Configs/CustomerStatsIncrease.h"
#include "state/Configs/RestaurantItemUpgrade.h"

class RestaurantItem;

// A bar pair: what the stage's items give now, and with the next upgrade.
class RestaurantItemStat : public engine::Component {
public:
    void Initialize(float currentFillAmount, float nextFillAmount);
    engine::Ref<engine::Image> _currentFillImage;
    engine::Ref<engine::Image> _nextFillImage;
};

// The details of one restaurant item: its level, the next upgrade's price and reward, and
// four bars of the stage's customer bonuses out of all the stage's upgrades could give.
class RestaurantItemInfoPopup : public engine::Component {
public:
    void Initialize(RestaurantItem* item, const std::optional<Pelmora::Models::RestaurantItemUpgrade>& nextUpgrade,
                    int32_t currentLevel, engine::Clock::TimePoint upgradeEndTime);
    void OnUpgradeButtonClick();
    // A bar's fill: `value` out of `total`, 0 when no upgrade gives any of it.
    static float Fill(float value, float total);

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<LocalizeRtlText> _itemNameLocalize;
    engine::Ref<engine::Image> _itemImage;
    std::vector<engine::Ref<engine::Image>> _upgradesBullets;
    engine::Ref<engine::GameObject> _upgradeButton;
    engine::Ref<Timer> _upgradeTimer;
    engine::Ref<engine::GameObject> _priceGroup;
    engine::Ref<engine::GameObject> _coinGroup;
    engine::Ref<engine::GameObject> _plusIcon;
    engine::Ref<engine::GameObject> _gemGroup;
    engine::Ref<engine::Text> _coinText;
    engine::Ref<engine::Text> _gemText;
    engine::Ref<engine::GameObject> _xpGroup;
    engine::Ref<engine::Text> _upgradeXPRewardText;
    engine::Ref<RestaurantItemStat> _extraCustomersStat;
    engine::Ref<RestaurantItemStat> _timeStat;
    engine::Ref<RestaurantItemStat> _tipRatioStat;
    engine::Ref<RestaurantItemStat> _tipTimeStat;

private:
    std::optional<Pelmora::Models::CustomerStatsIncrease> _restaurantItemsAggregatedStats;
    engine::Ref<RestaurantItem> _restaurantItem;
};
