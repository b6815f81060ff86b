// The kitchen in a festival run: its appliances wait for the run's shift, the counter's
// refill portions are the player's own stock of the festival's stage, and throwing food
// away costs nothing.
#include <gtest/gtest.h>

#include "Models/UseRefillableFood.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentOption.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"
#include "gameplay/kitchen/AutomaticFoodPreparationAppliance.h"
#include "gameplay/kitchen/FoodSet.h"
#include "gameplay/kitchen/RefillableFood.h"
#include "gameplay/kitchen/TrashBin.h"
#include "gameplay/level/GameplayManager.h"
#include "menu/StageSceneManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GameplayStaticData.h"
#include "state/GeneralResourcesManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/festival/RunTestSupport.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

using RunKitchenTest = runtest::RunTest;

// Builds a lone machine instead of opening a run, so the two gameplay flags are the only thing
// that differs between the halves of the test. The festival's tables go in first, because the
// machine looks itself up by name in them.
TEST_F(RunKitchenTest, AnAutomaticApplianceStartsWithTheRunsShiftNotALevels) {
    GameplayStaticData::InitializeDataForFoodFestival(runtest::TarvashiFestival());
    GameObject* go = GameObject::Create("Machine");
    auto* machine = go->AddComponent<AutomaticFoodPreparationAppliance>();
    // Any appliance of the run's table: the deep fryer takes 6 s a portion at level 0.
    machine->_foodPreparationApplianceName = "DeepFryer";
    for (int i = 0; i < 2; ++i) {
        machine->_foodImages.emplace_back(
            GameObject::Create("Image" + std::to_string(i), go)->AddComponent<SpriteRenderer>());
    }
    driver.Step();
    // 7 s is longer than the fryer's 6 s a portion, so a machine that listened to this flag would
    // already hold one portion.
    GameplayManager::IsInGameplay = true; // a level's flag means nothing in a run
    driver.StepSeconds(7);
    EXPECT_EQ(machine->currentPreparedFoodCount(), 0);
    EXPECT_FALSE(machine->isPreparing());

    FoodFestivalGameplayManager::IsInGameplay = true;
    // 6.1 s covers one portion of 6 s but not a second, which would need 12 s, so the count must
    // be exactly 1.
    driver.StepSeconds(6.1f);
    EXPECT_EQ(machine->currentPreparedFoodCount(), 1);
    GameplayManager::IsInGameplay = false;
}

TEST_F(RunKitchenTest, AnInRunUpgradeChangesTheAppliancesPictureAtOnce) {
    OpenRun();
    auto fryer = [] {
        GameObject* place = testsupport::FindInLoadedScenes("DeepFryers", "DeepFryer0");
        return place ? place->GetComponent<SpriteRenderer>()->sprite : std::string("<none>");
    };
    EXPECT_EQ(fryer(), "DeepFryerLevel0");
    EXPECT_EQ(testsupport::FindInLoadedScenes("Stations", "FoodWarmer")->GetComponent<SpriteRenderer>()->sprite,
              "FoodWarmerLevel0");
    // The first difficulty step offers the upgrades; the fryer's is the first.
    EXPECT_TRUE(ServeNextCustomer(0));
    EXPECT_TRUE(ServeNextCustomer(0));
    ASSERT_TRUE(FoodFestivalUpgradeKitchenEquipmentPopup::CanUpgrade);
    // TakeOfferedUpgrade clicks the first option that is not at its maximum, so the fryer must
    // stand at the front for the checks below to hold.
    ASSERT_EQ(Manager()->_upgradePopup->_upgradeOptions.front()->_itemName, "DeepFryer");
    EXPECT_TRUE(TakeOfferedUpgrade());
    EXPECT_EQ(GameplayStaticData::GetItemLevel("DeepFryer"), 1);
    // No frame is stepped between the choice and this check, so the picture has to change within
    // the click itself. The food warmer, which was not chosen, must keep its level 0 picture.
    EXPECT_EQ(fryer(), "DeepFryerLevel1");
    EXPECT_EQ(testsupport::FindInLoadedScenes("Stations", "FoodWarmer")->GetComponent<SpriteRenderer>()->sprite,
              "FoodWarmerLevel0");
}

TEST_F(RunKitchenTest, TheRefillPortionsAreThePlayersStockOfTheFestivalsStage) {
    // Set before the run opens, so that the counter is built from a stock of 2.
    GameplayProgressManager::GetUnlockedStageData(Stage::Tarvashi)->RefillableFoodRemainedCount = 2;
    // The stage opened last in the menu is another one.
    StageSceneManager::SelectStageData(Stage::Kababi);
    OpenRun();
    auto foods = FindObjectsOfType<RefillableFood>();
    ASSERT_EQ(foods.size(), 1u);
    RefillableFood* refill = foods[0];
    int shown = 0;
    // A portion slot may be empty or inactive; just the active ones count as shown.
    for (auto& portion : refill->_portions) {
        shown += portion && portion->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2);

    refill->OnBeginDrag();
    refill->OnSuccessfulDrop();
    EXPECT_EQ(GameplayProgressManager::GetUnlockedStageData(Stage::Tarvashi)->RefillableFoodRemainedCount, 1);
    const auto used = Queued<UseRefillableFood>();
    ASSERT_EQ(used.size(), 1u);
    // Tarvashi rather than Kababi, the stage selected in the menu: the queued action must name the
    // stage whose stock went from 2 to 1.
    EXPECT_EQ(used[0]->Stage, Stage::Tarvashi);
}

TEST_F(RunKitchenTest, ThrowingFoodAwayInARunCostsNothing) {
    OpenRun();
    ServeNextCustomer(0);
    auto bins = FindObjectsOfType<TrashBin>();
    ASSERT_EQ(bins.size(), 1u);
    const FoodSet burger{{"Bread", "Burger"}, FoodState::Burnt};
    ASSERT_TRUE(bins[0]->CanFoodSetBeDroppedHere(burger));
    // Without this object the check that it stays hidden would have nothing to look at.
    ASSERT_TRUE(bins[0]->_lostMoney);
    bins[0]->OnDrop(burger);
    // 100 is the wallet SetUp gives. It also shows that the money clicked in ServeNextCustomer did
    // not go into the wallet during the run.
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100);
    EXPECT_FALSE(bins[0]->_lostMoney->activeSelf());
    EXPECT_EQ(Manager()->servedCustomerCount(), 1);
}

} // namespace
