// The festival run's free equipment upgrade in a small scene of its own: the packaged
// Tarvashi catalogue at the festival's start levels, the popup as the run scene builds it,
// and kitchen components that must read the run's tables again when an option is chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/PointerEventData.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentOption.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"
#include "gameplay/kitchen/AutomaticFoodPreparationAppliance.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/GameplayItemSpriteSetter.h"
#include "gameplay/kitchen/KitchenEquipmentCapacitySetter.h"
#include "gameplay/kitchen/ManualFoodPreparationAppliance.h"
#include "menu/KitchenItemStat.h"
#include "scenes/FoodFestivalRunPopups.h"
#include "shell/BackButtonManager.h"
#include "shell/LocalizeRtlText.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayStaticData.h"
#include "tests/festival/RewardsTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {

using Popup_ = FoodFestivalUpgradeKitchenEquipmentPopup;
using Option = FoodFestivalUpgradeKitchenEquipmentOption;

// The packaged Tarvashi catalogue: DeepFryer (capacity, prep, burn) per level
// (2, 6, 5) (2, 5, 6.5) (3, 4, 8) (4, 3, 9.5); FoodWarmer capacity 2, 3, 4, 5;
// FryingPan (1, 6, 5) (1, 5, 6.5) (2, 4, 8) (3, 3, 9.5).
class UpgradePopupTest : public testsupport::EngineTest {
protected:
    // The scene registered under the run's name builds nothing, so each test holds just the
    // canvas, the back button manager and what it adds itself.
    void SetUp() override {
        EngineTest::SetUp();
        GameplayConfigsManager::Initialize();
        SceneManager::RegisterScene("TarvashiFoodFestival", [](Scene&) {});
        SceneManager::LoadSceneNow("TarvashiFoodFestival");
        // The back key test depends on this: without it, Escape leaving the popup open would prove
        // little.
        GameObject::Create("BackButtonManager")->AddComponent<BackButtonManager>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    // The run's tables at these start levels, then the popup as the run scene builds it.
    void StartRun(int fryer, int warmer, int pan) {
        // Passing -1 as a level leaves that appliance out of the run. The popup is built but not
        // opened; tests call Initialize for that, after placing any kitchen objects they need.
        rewardstest::HoldFestival({}, {}, {}, Stage::Tarvashi);
        // A reference into the held festival, so the levels written below land in the data the
        // tables are built from.
        FoodFestival& festival = *FoodFestivalManager::FoodFestivalData;
        std::vector<FoodFestivalItemInitialLevel> levels;
        for (const auto& [name, level] : std::vector<std::pair<std::string, int>>{
                 {"DeepFryer", fryer}, {"FoodWarmer", warmer}, {"FryingPan", pan}}) {
            FoodFestivalItemInitialLevel entry;
            entry.Name = name;
            entry.Level = level;
            levels.push_back(entry);
        }
        festival.FoodFestivalConfig->ItemsInitialLevels = levels;
        // Has to follow the change of levels, since the run's tables take their start levels from
        // the festival passed in.
        GameplayStaticData::InitializeDataForFoodFestival(festival);
        popup = BuildFoodFestivalUpgradePopup(canvas, Stage::Tarvashi);
        driver.Step();
    }

    // Searches the popup's live list, so an option appended by a test is found too. A miss records
    // a failure and returns null.
    Option* OptionOf(const std::string& name) const {
        for (const auto& option : popup->_upgradeOptions) {
            if (option->_itemName == name) return option.get();
        }
        ADD_FAILURE() << "no option " << name;
        return nullptr;
    }
    // The name must be in the run's tables, because the result of Find is dereferenced directly.
    // Tests look the entry up again after an upgrade to read the new values.
    static const GameplayStaticData::KitchenEquipmentStats& Stats(const std::string& name) {
        return *GameplayStaticData::KitchenEquipmentData().Find(name);
    }
    // A missing object counts as hidden, so an unassigned reference fails a check that expects it
    // shown.
    static bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }
    // A stat row as the player reads it: the current value, and the next one when shown.
    static std::string Row(const KitchenItemStat& stat) {
        // The next value is added only when both it and the arrow are active: "5 -> 4" for a
        // change, plain "3" at the maximum.
        std::string text = stat._currentValueText->text;
        if (stat._arrow->activeSelf() && stat._nextValue->activeSelf()) text += " -> " + stat._nextValueText->text;
        return text;
    }

    // Neither pointer owns its object; both are usable only while the scene that holds them is
    // loaded.
    GameObject* canvas = nullptr;
    Popup_* popup = nullptr;
};

TEST_F(UpgradePopupTest, OneOptionPerUpgradableApplianceOfTheStage) {
    StartRun(0, 0, 0);
    ASSERT_EQ(popup->_upgradeOptions.size(), 3u);
    EXPECT_EQ(popup->_upgradeOptions[0]->_itemName, "DeepFryer");
    EXPECT_EQ(popup->_upgradeOptions[1]->_itemName, "FoodWarmer");
    EXPECT_EQ(popup->_upgradeOptions[2]->_itemName, "FryingPan");
    for (const auto& option : popup->_upgradeOptions) {
        // Four pictures, one for each level from 0 to 3.
        EXPECT_EQ(option->_itemSprites.size(), 4u) << option->_itemName;
    }
}

TEST_F(UpgradePopupTest, EachOptionShowsItsNextLevel) {
    // These levels cover the three situations: a step that changes both rows, a step that changes
    // one, and an appliance already at its last level.
    StartRun(1, 0, 3);
    popup->Initialize();
    struct Case {
        const char* name;
        bool max;
        int nextLevel;
        std::string prep, capacity;
        const char* key;
    };
    const Case cases[] = {
        // Level 1 of 4: the level-2 stats; both rows change.
        {"DeepFryer", false, 2, "5 -> 4", "2 -> 3", "kitchen_item_Tarvashi_DeepFryer"},
        // Level 0 to 1 keeps the prep time (0): that row shows the current value only.
        {"FoodWarmer", false, 1, "0", "2 -> 3", "kitchen_item_Tarvashi_FoodWarmer"},
        // At the maximum: the current values only, and the maximum mark.
        {"FryingPan", true, 4, "3", "3", "kitchen_item_Tarvashi_FryingPan"},
    };
    for (const Case& c : cases) {
        Option* option = OptionOf(c.name);
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->IsMaxLevel(), c.max) << c.name;
        EXPECT_EQ(option->nextLevel(), c.nextLevel) << c.name;
        // The pan at level 3 reports 4 as its next level, which lies past the catalogue's last
        // entry, so there are no stats to show for it.
        EXPECT_EQ(option->nextLevelStats().has_value(), !c.max) << c.name;
        EXPECT_EQ(Shown(option->_canBeUpgradedObject), !c.max) << c.name;
        EXPECT_EQ(Shown(option->_cannotBeUpgradedObject), c.max) << c.name;
        EXPECT_EQ(Row(*option->_prepTimeStat), c.prep) << c.name;
        EXPECT_EQ(Row(*option->_capacityStat), c.capacity) << c.name;
        EXPECT_EQ(option->_itemNameLocalize->TextProperties.Key, c.key) << c.name;
    }
    // The picture of the next level, or of the current one at the maximum.
    OptionOf("DeepFryer")->_itemSprites = {"F0", "F1", "F2", "F3"};
    OptionOf("FryingPan")->_itemSprites = {"P0", "P1", "P2", "P3"};
    // Filling the options again picks up the new pictures. The fryer at level 1 shows index 2,
    // while the pan at level 3 stays on index 3, the last one; its next level would be outside the
    // list.
    popup->Initialize();
    EXPECT_EQ(OptionOf("DeepFryer")->_itemImage->sprite, "F2");
    EXPECT_EQ(OptionOf("FryingPan")->_itemImage->sprite, "P3");
}

TEST_F(UpgradePopupTest, ChoosingTheFryerUpgradesTheRunsKitchenAtOnceAndResumes) {
    // Level 1 gives the fryer capacity 2, prep time 5 and burn time 6.5; level 2 gives 3, 4 and 8,
    // so each of these values changes with the upgrade.
    StartRun(1, 0, 0);
    // The kitchen: two fryer places (one inactive), its capacity places, its picture per level,
    // and a dragged item left lying away from its place.
    GameObject* kitchen = GameObject::Create("Kitchen");
    auto* fryer = GameObject::Create("Fryer", kitchen)->AddComponent<CookingAppliance>();
    fryer->_cookingApplianceName = "DeepFryer";
    GameObject* hidden = GameObject::Create("HiddenFryer", kitchen);
    auto* hiddenFryer = hidden->AddComponent<CookingAppliance>();
    hiddenFryer->_cookingApplianceName = "DeepFryer";
    // Switched off before the first frame. The upgrade has to reach inactive appliances as well,
    // or this one would not have the new prep time.
    hidden->SetActive(false);
    auto* places = GameObject::Create("FryerPlaces", kitchen)->AddComponent<KitchenEquipmentCapacitySetter>();
    places->_itemName = "DeepFryer";
    // Four places match the fryer's highest capacity. Capacity 2 shows places 0 and 1, and the
    // upgrade to 3 adds place 2 while place 3 stays hidden.
    for (int i = 0; i < 4; ++i) places->_capacities.emplace_back(GameObject::Create("Place" + std::to_string(i), &places->gameObject()));
    auto* look = GameObject::Create("FryerLook", kitchen)->AddComponent<GameplayItemSpriteSetter>();
    look->_itemName = "DeepFryer";
    look->_spritesPerLevel = {"Fryer0", "Fryer1", "Fryer2", "Fryer3"};
    look->_spriteRenderer = look->gameObject().AddComponent<SpriteRenderer>();
    auto* warmer = GameObject::Create("Warmer", kitchen)->AddComponent<AutomaticFoodPreparationAppliance>();
    warmer->_foodPreparationApplianceName = "FoodWarmer";
    // Five images cover the warmer's highest capacity.
    for (int i = 0; i < 5; ++i) warmer->_foodImages.emplace_back(GameObject::Create("Food" + std::to_string(i), &warmer->gameObject())->AddComponent<SpriteRenderer>());
    auto* manual = GameObject::Create("Pan", kitchen)->AddComponent<ManualFoodPreparationAppliance>();
    manual->_foodPreparationApplianceName = "FryingPan";
    for (int i = 0; i < 4; ++i) manual->_items.emplace_back(GameObject::Create("Item" + std::to_string(i), &manual->gameObject()));
    GameObject* fries = GameObject::Create("Fries", kitchen);
    // Set before the drag begins, because this is the place the item is expected to return to.
    fries->transform().localPosition = {1, 2, 0};
    auto* draggable = fries->AddComponent<Draggable>();
    // One frame lets the components read the level 1 tables, which the checks below confirm before
    // anything is upgraded.
    driver.Step();
    EXPECT_EQ(fryer->prepTime(), 5);
    EXPECT_EQ(look->_spriteRenderer->sprite, "Fryer1");
    EXPECT_TRUE(places->_capacities[1]->activeSelf());
    EXPECT_FALSE(places->_capacities[2]->activeSelf());
    PointerEventData event;
    draggable->OnBeginDrag(event);
    event.position = {300, 300};
    draggable->OnDrag(event);
    // The drag ends without a drop on any target, so the item stays where it was released and its
    // original position is still recorded.
    draggable->OnEndDrag(event);
    ASSERT_TRUE(draggable->IsOriginalPositionRecorded());
    const Vector3 lying = fries->transform().localPosition;
    // Proves that the item really moved; otherwise the later check that it is back at x = 1 would
    // pass without any reset.
    ASSERT_NE(lying.x, 1.0f);

    popup->Initialize();
    EXPECT_TRUE(popup->_popup->IsActive());
    EXPECT_TRUE(Popup_::CanUpgrade);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    OptionOf("DeepFryer")->OnUpgradeButtonClick();

    const auto& stats = Stats("DeepFryer");
    EXPECT_EQ(stats.Level, 2);
    EXPECT_EQ(stats.Capacity, 3);
    EXPECT_EQ(stats.PrepTime, 4);
    EXPECT_FLOAT_EQ(stats.BurnTime, 8.0f);
    // No frame has been stepped since the click, so the appliances must have taken the new stats
    // during the click itself.
    EXPECT_EQ(fryer->prepTime(), 4);
    EXPECT_FLOAT_EQ(fryer->burnTime(), 8.0f);
    EXPECT_EQ(hiddenFryer->prepTime(), 4);
    EXPECT_TRUE(places->_capacities[2]->activeSelf());
    EXPECT_FALSE(places->_capacities[3]->activeSelf());
    EXPECT_EQ(look->_spriteRenderer->sprite, "Fryer2");
    EXPECT_EQ(fries->transform().localPosition.x, 1.0f);
    EXPECT_EQ(fries->transform().localPosition.y, 2.0f);
    // Clearing the record along with the move means that the next drag notes its starting place
    // afresh.
    EXPECT_FALSE(draggable->IsOriginalPositionRecorded());
    // The others read the same tables again, unchanged.
    EXPECT_EQ(warmer->capacity(), 2);
    EXPECT_EQ(manual->capacity(), 1);

    // The choice closes the offer and releases the pause within the click; the run does not wait
    // for the popup to finish closing, which is checked only after more frames.
    EXPECT_FALSE(Popup_::CanUpgrade);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::pauseCount(), 0);
    driver.Step(60);
    EXPECT_FALSE(popup->_popup->IsActive());

    // A second choice after the first is ignored.
    OptionOf("FryingPan")->OnUpgradeButtonClick();
    EXPECT_EQ(Stats("FryingPan").Level, 0);
    EXPECT_EQ(Time::pauseCount(), 0);
}

// Both clicks fall in the same frame. The warmer goes from level 0 to 1 and its capacity from 2 to
// 3, while the pan must stay at level 0.
TEST_F(UpgradePopupTest, AnotherOptionClickedAfterTheChoiceIsIgnored) {
    StartRun(0, 0, 0);
    popup->Initialize();
    OptionOf("FoodWarmer")->OnUpgradeButtonClick();
    OptionOf("FryingPan")->OnUpgradeButtonClick();
    EXPECT_EQ(Stats("FoodWarmer").Level, 1);
    EXPECT_EQ(Stats("FoodWarmer").Capacity, 3);
    EXPECT_EQ(Stats("FryingPan").Level, 0);
    EXPECT_EQ(Time::pauseCount(), 0);
}

TEST_F(UpgradePopupTest, EveryOptionAtItsMaximumShowsNothingAndKeepsTheRunGoing) {
    StartRun(3, 3, 3);
    popup->Initialize();
    // These frames would reveal a popup that opens late, after Initialize has returned.
    driver.Step(30);
    EXPECT_FALSE(popup->_popup->IsActive());
    EXPECT_FALSE(Popup_::CanUpgrade);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::pauseCount(), 0);
}

TEST_F(UpgradePopupTest, AnApplianceTheRunHasNotCannotBeUpgraded) {
    // The frying pan is not in this run (-1); an option naming no appliance of the stage.
    StartRun(3, 3, -1);
    // Only the item name is set on this option, so Initialize also has to cope with one whose
    // pictures, texts and stat rows are unassigned.
    popup->_upgradeOptions.emplace_back(
        GameObject::Create("Ghost", canvas)->AddComponent<Option>());
    popup->_upgradeOptions.back()->_itemName = "Ghost";
    popup->Initialize();
    EXPECT_TRUE(OptionOf("FryingPan")->IsMaxLevel());
    EXPECT_TRUE(Shown(OptionOf("FryingPan")->_cannotBeUpgradedObject));
    // An appliance missing from the run has no capacity to show, so the row itself is hidden.
    EXPECT_FALSE(Shown(OptionOf("FryingPan")->_capacityStat->_row));
    EXPECT_TRUE(OptionOf("Ghost")->IsMaxLevel());
    // Nothing else to offer: no popup.
    EXPECT_FALSE(popup->_popup->IsActive());
    EXPECT_EQ(Time::pauseCount(), 0);
    // Clicked directly, since no popup is open. The level must stay at -1: raising it to 0 would
    // bring the appliance into the run.
    OptionOf("FryingPan")->OnUpgradeButtonClick();
    EXPECT_EQ(Stats("FryingPan").Level, -1);
}

TEST_F(UpgradePopupTest, TheBackKeyLeavesTheOfferOpen) {
    StartRun(0, 0, 0);
    popup->Initialize();
    // Gives the popup time to finish opening, so that Escape meets a settled popup and not one
    // still coming in.
    driver.Step(30);
    driver.PressKey(KeyCode::Escape);
    driver.Step(30);
    EXPECT_TRUE(popup->_popup->IsActive());
    EXPECT_TRUE(Popup_::CanUpgrade);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(UpgradePopupTest, TheChoiceReleasesOnlyItsOwnPause) {
    // The time-over dialog holds its own pause: choosing the upgrade leaves the game stopped.
    StartRun(0, 0, 0);
    Time::PushPause();
    popup->Initialize();
    popup->Initialize();  // a second difficulty step while open takes no second pause
    EXPECT_EQ(Time::pauseCount(), 2);
    // The count goes from 2 to 1, so the time scale stays at 0. Only the pop below, which stands
    // for the dialog being answered, brings it to 0 and lets time run.
    OptionOf("DeepFryer")->OnUpgradeButtonClick();
    EXPECT_EQ(Time::pauseCount(), 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::PopPause();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(UpgradePopupTest, LeavingTheRunWithTheOfferOpenDoesNotLeaveTheGamePaused) {
    StartRun(0, 0, 0);
    popup->Initialize();
    EXPECT_EQ(Time::pauseCount(), 1);
    // SetUp registers the run scene alone, so the scene to leave for is added here.
    SceneManager::RegisterScene("MainMenu", [](Scene&) {});
    SceneManager::LoadScene("MainMenu");
    // LoadScene takes effect over the following frames. The pause count is static and survives the
    // scene change, so the popup must give its pause back as it goes or the menu would stand
    // still.
    driver.Step(3);
    EXPECT_EQ(Time::pauseCount(), 0);
    EXPECT_FALSE(Popup_::CanUpgrade);
}

} // namespace
