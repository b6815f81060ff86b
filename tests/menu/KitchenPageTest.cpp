/*
 * Drives the stage's kitchen page through its own cells and buttons and checks what each press
 * leaves behind: the panel's texts, the stored wallet, the owned item levels and the queue of
 * gameplay actions. Each test first sets up the player and loads the menu, then edits the stage's
 * progress, and only then opens the stage, so the page starts from the edited state. The first
 * test spends one wallet step by step, so its later numbers depend on the earlier purchases. The
 * second checks that locked and fully upgraded items spend nothing.
 */
#include <gtest/gtest.h>

#include "Models/RefillFood.h"
#include "Models/UpgradeFood.h"
#include "Models/UpgradeKitchenItem.h"
#include "menu/KitchenPopupManager.h"
#include "menu/StageSceneManager.h"
#include "shell/DialogPopup.h"
#include "shop/RewardedAdManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/menu/MenuTest.h"

namespace M = Pelmora::Models;

namespace {

class KitchenPageTest : public MenuTest {
protected:
    // A mutable reference into the live progress, so a test's writes are what the game reads. The
    // pointer is dereferenced unchecked: the progress must be initialised first, which StartPlayer
    // does.
    static M::UnlockedStageData& Tarvashi() { return *GameplayProgressManager::GetUnlockedStageData(M::Stage::Tarvashi); }
    static KitchenPopupManager* Page() { return KitchenPopupManager::Instance; }
    // The page keeps ownership of the cell; the result is null when no cell carries the name.
    static KitchenItem* Cell(const std::string& name) {
        for (auto& cell : Page()->_kitchenItems) {
            if (cell->ItemName() == name) return cell.get();
        }
        return nullptr;
    }
    // A failed ASSERT leaves only this helper, not the calling test. The null check comes first
    // because the click dereferences the cell.
    void Select(const std::string& name) {
        ASSERT_NE(Cell(name), nullptr) << name;
        Click(&Cell(name)->gameObject());
        ASSERT_EQ(Page()->currentlySelectedItem(), Cell(name));
    }
    // An item missing from the list counts as level 0, so "not owned" and "owned at level 0" look
    // the same here.
    static int32_t Owned(const std::string& name) {
        for (const auto& item : *Tarvashi().StageItems) {
            if (item.Name == name) return item.Level;
        }
        return 0;
    }
    void CloseDialog() {
        DialogPopup::Instance->OnNoButtonClick();
        driver.Step(30);
    }
};

TEST_F(KitchenPageTest, EquipmentAndFoodAreUpgradedForTheirPriceAndTheRefillCostsGemsPerMissingPortion) {
    StartPlayer(250, 20);
    LoadMenu();
    Tarvashi().LevelsStars = std::vector<int32_t>{3, 2, 3};  // level 4 is next: every item is open
    Tarvashi().RefillableFoodRemainedCount = 2;
    OpenStage("Tarvashi");
    ASSERT_NE(Page(), nullptr);
    ASSERT_TRUE(StageSceneManager::Instance->_kitchenPopup->IsActive());

    // The first cell is selected as the page starts, and so marked seen.
    ASSERT_EQ(Page()->currentlySelectedItem(), Page()->_kitchenItems[0].get());
    EXPECT_EQ(Page()->currentlySelectedItem()->ItemName(), "DeepFryer");
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenKitchenItem_Tarvashi_DeepFryer"));
    EXPECT_TRUE(Page()->_isUnlockedUI->activeSelf());
    EXPECT_EQ(Page()->_prepTimeStat->_currentValueText->text, "6");
    EXPECT_EQ(Page()->_prepTimeStat->_nextValueText->text, "5");
    EXPECT_TRUE(Page()->_prepTimeStat->_arrow->activeSelf());
    EXPECT_FALSE(Page()->_capacityStat->_arrow->activeSelf()) << "capacity 2 stays 2";
    EXPECT_TRUE(Page()->_upgradePriceGroup->activeSelf()) << "offline: no ad offer";
    EXPECT_FALSE(Page()->_freeUpgradeGroup->activeSelf());
    EXPECT_EQ(Page()->_upgradeCoinText->text, "200");
    EXPECT_FALSE(Page()->_upgradeGemGroup->activeSelf());
    EXPECT_EQ(Page()->_upgradeXPRewardText->text, "10");

    // The fryer's picture at its level, in the cell and in the panel.
    EXPECT_EQ(Page()->_itemImage->sprite, "DeepFryerLevel0");
    EXPECT_EQ(Cell("DeepFryer")->_itemImage->sprite, "DeepFryerLevel0");
    // Read before the click, so the check below measures the gain and not the player's starting
    // total.
    const int xp = XP();
    Click("KitchenPopup", "UpgradeButton");
    EXPECT_EQ(Owned("DeepFryer"), 1);
    EXPECT_EQ(Page()->_itemImage->sprite, "DeepFryerLevel1");
    EXPECT_EQ(Cell("DeepFryer")->_itemImage->sprite, "DeepFryerLevel1");
    EXPECT_EQ(Coin(), 50);
    EXPECT_EQ(XP(), xp + 10);
    // Must be an ASSERT: with nothing queued LastQueued returns null, and the lines below
    // dereference it. The matching key is also what justifies the static_cast.
    ASSERT_EQ(Queued(M::UpgradeKitchenItem::Key), 1);
    auto* upgrade = static_cast<const M::UpgradeKitchenItem*>(LastQueued(M::UpgradeKitchenItem::Key));
    EXPECT_EQ(upgrade->KitchenItemName, "DeepFryer");
    EXPECT_FALSE(upgrade->IsUpgradedWithAd);
    EXPECT_TRUE(Cell("DeepFryer")->_upgradesGreenBullets[0]->activeSelf());
    // 560 against the 50 coins left (250 - 200) is what makes the next click fail.
    EXPECT_EQ(Page()->_upgradeCoinText->text, "560") << "the panel shows the next upgrade";

    // Too few coins for the next one: the dialog, and nothing else.
    Click("KitchenPopup", "UpgradeButton");
    EXPECT_TRUE(DialogPopup::Instance->IsActive());
    EXPECT_EQ(Owned("DeepFryer"), 1);
    EXPECT_EQ(Coin(), 50);
    EXPECT_EQ(Queued(M::UpgradeKitchenItem::Key), 1);
    CloseDialog();

    // A food: its price row and its own action.
    Select("Bread");
    EXPECT_EQ(Page()->_priceStat->_currentValueText->text, "4");
    EXPECT_EQ(Page()->_priceStat->_nextValueText->text, "6");
    EXPECT_FALSE(Page()->_refillGroup->activeSelf());
    Click("KitchenPopup", "UpgradeButton");
    EXPECT_EQ(Owned("Bread"), 1);
    // Bread takes 40 of the 50 coins left after the fryer.
    EXPECT_EQ(Coin(), 10);
    ASSERT_EQ(Queued(M::UpgradeFood::Key), 1);
    EXPECT_EQ(static_cast<const M::UpgradeFood*>(LastQueued(M::UpgradeFood::Key))->FoodName, "Bread");
    // Still the fryer's single action: a food is queued under its own kind and must not add to
    // this count.
    EXPECT_EQ(Queued(M::UpgradeKitchenItem::Key), 1);

    // The refillable drink: 4 of 6 portions missing at 3 gems each.
    Select("Drink");
    ASSERT_TRUE(Page()->_refillGroup->activeSelf());
    ASSERT_TRUE(Page()->_refillButton->activeSelf());
    EXPECT_EQ(Page()->_refillFoodRequiredGem->text, "12");
    Click("KitchenPopup", "RefillButton");
    // (6 - 2) missing portions * 3 gems = 12, and 20 - 12 leaves 8.
    EXPECT_EQ(Gem(), 8);
    EXPECT_EQ(Tarvashi().RefillableFoodRemainedCount, 6);
    EXPECT_EQ(Queued(M::RefillFood::Key), 1);
    EXPECT_FALSE(Page()->_refillButton->activeSelf()) << "nothing missing: no refill";
    // Called directly because the button is hidden by now, so a click could not stand for this
    // case.
    Page()->OnRefillFoodButtonClick();  // the handler without a price does nothing
    EXPECT_EQ(Gem(), 8);
    EXPECT_EQ(Queued(M::RefillFood::Key), 1);

    // The ad upgrade offline: no ad is shown (an ad needs the connection) and nothing changes.
    Select("FoodWarmer");
    Page()->OnUpgradeWithAdButtonClick();
    driver.Step(30);
    // Relies on CloseDialog above having put away the dialog of the declined upgrade; otherwise
    // that one could still be showing here.
    EXPECT_FALSE(DialogPopup::Instance->IsActive());
    EXPECT_TRUE(RewardedAdManager::Placements().empty() || !RewardedAdManager::IsSorted());
    EXPECT_EQ(Owned("FoodWarmer"), 0);
    EXPECT_EQ(Queued(M::UpgradeKitchenItem::Key), 1);
}

TEST_F(KitchenPageTest, ALockedItemShowsItsLevelAndCannotBeUpgradedOrRefilled) {
    // Plenty of both currencies, so a refusal below can't come from an empty wallet: even
    // refilling the 5 missing portions at 3 gems would take just 15 of the 50.
    StartPlayer(5000, 50);
    LoadMenu();
    Tarvashi().LevelsStars = std::vector<int32_t>{3};  // level 2 is next; the drink opens at 4
    Tarvashi().RefillableFoodRemainedCount = 1;
    OpenStage("Tarvashi");
    Select("Drink");
    EXPECT_TRUE(Page()->_isLockedUI->activeSelf());
    EXPECT_FALSE(Page()->_isUnlockedUI->activeSelf());
    EXPECT_EQ(Page()->_unlockRequriedLevelText->TextProperties.Key, "kitchen_item_required_level");
    EXPECT_FALSE(Page()->_upgradePriceGroup->activeSelf());
    EXPECT_FALSE(Cell("Drink")->_unlockedUI->activeSelf());
    // The locked panel hides the price, so the handlers are called directly to show that they
    // refuse by themselves and don't depend on the hidden controls.
    Page()->OnUpgradeButtonClick();
    Page()->OnRefillFoodButtonClick();
    EXPECT_EQ(Owned("Drink"), 0);
    EXPECT_EQ(Coin(), 5000);
    EXPECT_EQ(Gem(), 50);
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());

    // An item at its last level shows only its values.
    GameplayProgressManager::UpgradeKitchenItem(M::Stage::Tarvashi, "Bread");
    GameplayProgressManager::UpgradeKitchenItem(M::Stage::Tarvashi, "Bread");
    Select("Bread");
    EXPECT_FALSE(Page()->_priceStat->_arrow->activeSelf());
    EXPECT_FALSE(Page()->_upgradePriceGroup->activeSelf());
    EXPECT_FALSE(Page()->_upgradeXPReward->activeSelf());
    Page()->OnUpgradeButtonClick();
    EXPECT_EQ(Owned("Bread"), 2);
    EXPECT_EQ(Coin(), 5000);
}

} // namespace
