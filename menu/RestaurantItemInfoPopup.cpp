/*
 * Fills one popup that is reused for whichever item the player opens. Initialize first clears what
 * the previous item left behind, then shows either a price with a buy button or a running
 * countdown, sets the four bonus bars and opens the popup last. The item is remembered so that the
 * popup's button can pass the purchase on to the cell, which does the checking and the spending.
 */
#include "menu/RestaurantItemInfoPopup.h"

#include "Models/EnumNames.h"
#include "menu/RestaurantItem.h"
#include "menu/StageSceneManager.h"

namespace M = Pelmora::Models;

void RestaurantItemStat::Initialize(float currentFillAmount, float nextFillAmount) {
    if (_currentFillImage) _currentFillImage->SetFillAmount(currentFillAmount);
    if (_nextFillImage) _nextFillImage->SetFillAmount(nextFillAmount);
}

// 3 out of 12 gives 0.25. The test also keeps a bonus that no upgrade in the stage offers from
// dividing by zero.
float RestaurantItemInfoPopup::Fill(float value, float total) { return total > 0 ? value / total : 0.0f; }

void RestaurantItemInfoPopup::Initialize(RestaurantItem* item, const std::optional<M::RestaurantItemUpgrade>& nextUpgrade,
                                         int32_t currentLevel, engine::Clock::TimePoint upgradeEndTime) {
    if (!item) return;
    auto stage = StageSceneManager::SelectedStage();
    if (_itemNameLocalize) {
        _itemNameLocalize->SetKey("restaurant_item_" + (stage ? M::EnumName(*stage) : std::string()) + "_" + item->ItemName());
    }
    if (_itemImage) _itemImage->sprite = item->ItemSprite();
    for (size_t i = 0; i < _upgradesBullets.size(); ++i) {
        if (!_upgradesBullets[i]) continue;
        _upgradesBullets[i]->gameObject().SetActive(static_cast<int32_t>(i) < currentLevel);
        RestaurantItem::SetBulletRunning(*_upgradesBullets[i], false);
    }
    // Hidden up front and turned on again only where they apply; for an item at its top level,
    // which has no next upgrade, all three stay hidden.
    for (auto* go : {_upgradeButton.get(), _priceGroup.get(), _xpGroup.get()}) {
        if (go) go->SetActive(false);
    }
    if (_upgradeTimer) _upgradeTimer->Disable();
    if (nextUpgrade) {
        const M::GeneralResources price = nextUpgrade->RequiredResources.value_or(M::GeneralResources{});
        if (_coinGroup) _coinGroup->SetActive(price.Coin > 0);
        if (_gemGroup) _gemGroup->SetActive(price.Gem > 0);
        if (_plusIcon) _plusIcon->SetActive(price.Coin > 0 && price.Gem > 0);
        if (_coinText) _coinText->text = std::to_string(price.Coin);
        if (_gemText) _gemText->text = std::to_string(price.Gem);
        if (_priceGroup) _priceGroup->SetActive(true);
        if (_upgradeXPRewardText) _upgradeXPRewardText->text = std::to_string(nextUpgrade->RewardXP);
        if (_xpGroup) _xpGroup->SetActive(true);
        // An end time that has passed means the next upgrade is for sale. Items never bought get
        // here too, as their cells are given the earliest possible time.
        if (upgradeEndTime <= engine::Clock::LocalNow()) {
            if (_upgradeButton) _upgradeButton->SetActive(true);
        } else {
            // The level passed in does not count the running upgrade, so it is the index of that
            // upgrade's bullet: at level 1 the second bullet runs.
            if (currentLevel >= 0 && currentLevel < static_cast<int32_t>(_upgradesBullets.size()) && _upgradesBullets[static_cast<size_t>(currentLevel)]) {
                _upgradesBullets[static_cast<size_t>(currentLevel)]->gameObject().SetActive(true);
                RestaurantItem::SetBulletRunning(*_upgradesBullets[static_cast<size_t>(currentLevel)], true);
            }
            if (_upgradeTimer) {
                engine::Ref<Popup> popup = _popup;
                // The popup closes when the upgrade ends, since its contents are set in Initialize
                // alone and would be out of date.
                _upgradeTimer->Initialize(upgradeEndTime, [popup] { if (popup) popup->DisablePopup(); });
            }
        }
    }
    if (!_restaurantItemsAggregatedStats) {
        M::CustomerStatsIncrease total{};
        if (StageSceneManager::UpgradesConfig) {
            for (const auto& r : StageSceneManager::UpgradesConfig->Restaurant) {
                for (const auto& u : r.Upgrades) total = total + u.CustomerStatsIncrease;
            }
        }
        _restaurantItemsAggregatedStats = total;
    }
    const M::CustomerStatsIncrease& total = *_restaurantItemsAggregatedStats;
    const M::CustomerStatsIncrease& now = StageSceneManager::PlayerRestaurantItemsAggregatedStats;
    const M::CustomerStatsIncrease add = nextUpgrade ? nextUpgrade->CustomerStatsIncrease : M::CustomerStatsIncrease{};
    auto set = [](const engine::Ref<RestaurantItemStat>& stat, float current, float next, float all) {
        // The second bar includes the first: with 4 now, 2 to come and 20 in all, the fills are
        // 0.2 and 0.3. Without a next upgrade the two are equal.
        if (stat) stat->Initialize(Fill(current, all), Fill(current + next, all));
    };
    set(_extraCustomersStat, static_cast<float>(now.ExtraCustomers), static_cast<float>(add.ExtraCustomers), static_cast<float>(total.ExtraCustomers));
    set(_timeStat, now.Time, add.Time, total.Time);
    set(_tipRatioStat, now.TipRatio, add.TipRatio, total.TipRatio);
    set(_tipTimeStat, now.TipTime, add.TipTime, total.TipTime);
    _restaurantItem = item;
    if (_popup) _popup->EnablePopup();
}

void RestaurantItemInfoPopup::OnUpgradeButtonClick() {
    if (_restaurantItem) _restaurantItem->OnUpgradeButtonClick();
    if (_popup) _popup->DisablePopup();
}
