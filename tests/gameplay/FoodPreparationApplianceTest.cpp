/*
 * Checks how kitchen equipment makes food over time and how capacity and locks decide what is
 * shown. Each test installs a small catalogue first, since the components look up their numbers by
 * name, then builds the object and steps a frame. The appliance tests call the drag and drop
 * handlers directly instead of moving the pointer, so a begin must be followed by either a success
 * or a failed drop. Waits run slightly past the preparation time, so that a finished portion is
 * surely counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "gameplay/kitchen/AutomaticFoodPreparationAppliance.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/kitchen/KitchenEquipmentCapacitySetter.h"
#include "gameplay/kitchen/KitchenEquipmentLockActivator.h"
#include "gameplay/kitchen/ManualFoodPreparationAppliance.h"
#include "gameplay/kitchen/RawFoodActivationController.h"
#include "state/GameplayStaticData.h"
#include "tests/gameplay/DraggableTest.h"

using namespace engine;

namespace {

// The automatic and manual preparation appliances and the equipment set-ups.
class FoodPreparationApplianceTest : public kitchentest::KitchenDragTest {
protected:
    void SetUp() override {
        KitchenDragTest::SetUp();
    }
    void TearDown() override {
        KitchenDragTest::TearDown();
    }
    // Counts by each image's own switch, so a hidden parent does not change the result.
    int ShownCount(const std::vector<Ref<SpriteRenderer>>& images) const {
        int n = 0;
        for (auto& image : images) n += image->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(FoodPreparationApplianceTest, TheAutomaticApplianceFillsUpOnceTheLevelRunsAndRefillsWhatIsTaken) {
    // Room for three, 4 s for each portion.
    InstallKitchen({{"DrinkMachine", 3, 4, 0}}, {{"Doogh", 4, 1}});
    GameObject* go = GameObject::Create("DrinkMachine");
    auto* machine = go->AddComponent<AutomaticFoodPreparationAppliance>();
    machine->_foodPreparationApplianceName = "DrinkMachine";
    machine->_draggable = MakeDraggable("Glass", {0, 0, 0}, {{"Doogh"}, FoodState::ReadyForCustomer}, go);
    // One image more than the capacity, to show that the fourth place stays hidden when the
    // machine is full.
    for (int i = 0; i < 4; ++i) {
        auto* image = GameObject::Create("Image" + std::to_string(i), go)->AddComponent<SpriteRenderer>();
        machine->_foodImages.emplace_back(image);
    }
    driver.Step();
    EXPECT_FALSE(machine->_draggable->enabled());
    EXPECT_EQ(ShownCount(machine->_foodImages), 0);
    // Long enough for two portions of 4 s if the machine were running.
    driver.StepSeconds(10);  // the level does not run yet
    EXPECT_EQ(machine->currentPreparedFoodCount(), 0);

    GameplayManager::IsInGameplay = true;
    driver.Step();
    // The blinking place is the next one to be filled, so its index equals the number of portions
    // ready.
    EXPECT_EQ(machine->blinkingIndex(), 0);
    driver.StepSeconds(4.1f);
    EXPECT_EQ(machine->currentPreparedFoodCount(), 1);
    EXPECT_TRUE(machine->_draggable->enabled());
    EXPECT_EQ(machine->blinkingIndex(), 1);
    EXPECT_EQ(machine->_foodImages[0]->color, Color::White());
    // 4.1 + 8.2 = 12.3 s in all, just past the 12 s that three portions take one after another.
    driver.StepSeconds(8.2f);
    EXPECT_EQ(machine->currentPreparedFoodCount(), 3);
    EXPECT_FALSE(machine->isPreparing());
    EXPECT_EQ(ShownCount(machine->_foodImages), 3);
    // Time for two more portions, yet the count stays at the capacity.
    driver.StepSeconds(10);
    EXPECT_EQ(machine->currentPreparedFoodCount(), 3);

    // Picked up and put back: the top place is hidden, then shown again.
    machine->OnDragBegin();
    // With three ready, the top place has index 2. The lower ones stay visible while the glass is
    // carried.
    EXPECT_FALSE(machine->_foodImages[2]->gameObject().activeSelf());
    machine->OnFailedDrop();
    EXPECT_TRUE(machine->_foodImages[2]->gameObject().activeSelf());
    // A failed drop uses up no portion, so the machine is still full and has nothing to start.
    EXPECT_FALSE(machine->isPreparing());
    // Taken: the appliance starts again at once, blinking on the freed place.
    machine->OnDragBegin();
    // The success is what takes the portion: the count falls from 3 to 2 and place 2 is free to be
    // filled again.
    machine->OnSuccessfulDrop();
    EXPECT_TRUE(machine->isPreparing());
    EXPECT_EQ(machine->blinkingIndex(), 2);
    // Visible again although it is empty, because the place being prepared shows its image
    // blinking.
    EXPECT_TRUE(machine->_foodImages[2]->gameObject().activeSelf());
    driver.StepSeconds(4.1f);
    EXPECT_EQ(machine->currentPreparedFoodCount(), 3);
}

TEST_F(FoodPreparationApplianceTest, TheAutomaticApplianceReadAgainFillsTheNewPlacesAtOnce) {
    InstallKitchen({{"DrinkMachine", 2, 4, 0}}, {{"Doogh", 4, 1}});
    GameObject* go = GameObject::Create("DrinkMachine");
    auto* machine = go->AddComponent<AutomaticFoodPreparationAppliance>();
    machine->_foodPreparationApplianceName = "DrinkMachine";
    machine->_draggable = MakeDraggable("Glass", {0, 0, 0}, {{"Doogh"}, FoodState::ReadyForCustomer}, go);
    for (int i = 0; i < 4; ++i) {
        machine->_foodImages.emplace_back(GameObject::Create("Image" + std::to_string(i), go)->AddComponent<SpriteRenderer>());
    }
    driver.Step();
    // Read again before the level runs: it still waits.
    Pelmora::Models::KitchenItemUpgrade bigger;
    bigger.Capacity = 3;
    bigger.PrepTime = 2;
    GameplayStaticData::UpgradeKitchenEquipmentInFoodFestival("DrinkMachine", 1, bigger);
    // Running Initialize() a second time picks up the new capacity and time, but it must not start
    // the machine ahead of the level.
    machine->Initialize();
    EXPECT_FALSE(machine->isPreparing());
    GameplayManager::IsInGameplay = true;
    // Three portions at the new 2 s take 6 s. At the old 4 s just one would be ready by now.
    driver.StepSeconds(6.3f);
    EXPECT_EQ(machine->currentPreparedFoodCount(), 3);
    EXPECT_FALSE(machine->isPreparing());

    // Full at 3, then given a fourth place with a shorter time: it fills it at once.
    bigger.Capacity = 4;
    bigger.PrepTime = 1;
    GameplayStaticData::UpgradeKitchenEquipmentInFoodFestival("DrinkMachine", 2, bigger);
    // The three ready portions survive the second reading, so work goes on at index 3 and not from
    // the start.
    machine->Initialize();
    EXPECT_TRUE(machine->isPreparing());
    EXPECT_EQ(machine->blinkingIndex(), 3);
    // Longer than the new 1 s but shorter than the previous 2 s, so the fourth portion shows that
    // the new time is in use.
    driver.StepSeconds(1.1f);
    EXPECT_EQ(machine->currentPreparedFoodCount(), 4);
    // Read again when full: nothing more to prepare.
    machine->Initialize();
    EXPECT_FALSE(machine->isPreparing());
}

TEST_F(FoodPreparationApplianceTest, TheManualApplianceRefillsAWholeBatchOnATap) {
    InstallKitchen({{"MushroomFryer", 4, 3, 0}}, {{"Mushroom", 2, 1}});
    GameObject* go = GameObject::Create("Fryer");
    auto* fryer = go->AddComponent<ManualFoodPreparationAppliance>();
    fryer->_foodPreparationApplianceName = "MushroomFryer";
    fryer->_draggable = MakeDraggable("Mushrooms", {0, 0, 0}, {{"Mushroom"}, FoodState::Cooked}, go);
    int begins = 0, prepared = 0;
    fryer->_onBeginEvent.AddPersistentListener([&begins] { ++begins; });
    fryer->_onPreparedEvent.AddPersistentListener([&prepared] { ++prepared; });
    for (int i = 0; i < 4; ++i) {
        fryer->_items.emplace_back(GameObject::Create("Item" + std::to_string(i), go));
    }
    driver.Step();
    fryer->OnApplianceClick();
    // A tap during preparation is dropped: it neither restarts the timer nor queues a second
    // batch, so the begin count stays at 1.
    fryer->OnApplianceClick();  // already preparing
    // One period of 3 s fills all four places together. Portion by portion it would take 12 s.
    driver.StepSeconds(3.1f);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(fryer->currentPreparedFoodCount(), 4);
    fryer->OnApplianceClick();  // full: nothing
    EXPECT_FALSE(fryer->isPreparing());
    // Three of four are taken from the top down, which leaves the item at index 0 visible.
    for (int i = 0; i < 3; ++i) {
        fryer->OnDragBegin();
        fryer->OnSuccessfulDrop();
    }
    EXPECT_EQ(fryer->currentPreparedFoodCount(), 1);
    EXPECT_TRUE(fryer->_items[0]->activeSelf());
    EXPECT_FALSE(fryer->_items[1]->activeSelf());
    fryer->OnApplianceClick();
    driver.StepSeconds(3.1f);
    // The batch fills up to the capacity and is not added to the rest: one left over plus a refill
    // gives 4, not 5.
    EXPECT_EQ(fryer->currentPreparedFoodCount(), 4);
    for (auto& item : fryer->_items) EXPECT_TRUE(item->activeSelf());
    for (int i = 0; i < 4; ++i) {
        fryer->OnDragBegin();
        fryer->OnSuccessfulDrop();
    }
    // With nothing left the draggable is off, so an empty fryer cannot start a drag.
    EXPECT_FALSE(fryer->_draggable->enabled());
}

TEST_F(FoodPreparationApplianceTest, CapacityZeroHidesTheEquipmentAndShowsItsLock) {
    struct Case {
        int capacity;
        int placesShown;
        bool equipmentShown;
    };
    for (const Case c : {Case{0, 0, false}, Case{2, 2, true}, Case{3, 3, true}}) {
        SCOPED_TRACE(c.capacity);
        InstallKitchen({{"Oven", c.capacity, 5, 2}}, {});
        GameObject* lock = nullptr;
        GameObject* oven = nullptr;
        KitchenEquipmentCapacitySetter* setter = nullptr;
        {
            // Holds back Awake until the block closes. Otherwise it would run inside AddComponent,
            // before the item name, the places and the lock are set.
            DeferAwake building;  // as a scene builder does
            // Not a child of the oven, so it can stay visible while the oven is hidden. It also
            // has to be destroyed separately below.
            lock = GameObject::Create("OvenLocked");
            oven = GameObject::Create("Oven");
            setter = oven->AddComponent<KitchenEquipmentCapacitySetter>();
            setter->_itemName = "Oven";
            for (int i = 0; i < 3; ++i) setter->_capacities.emplace_back(GameObject::Create("Place", oven));
            oven->AddComponent<KitchenEquipmentLockActivator>()->_lockedUI = lock;
        }
        driver.Step();
        int shown = 0;
        // Counts the places' own switches, so with capacity 0 the places are off themselves and
        // not merely hidden along with the oven.
        for (auto& place : setter->_capacities) shown += place->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.placesShown);
        EXPECT_EQ(oven->activeSelf(), c.equipmentShown);
        EXPECT_EQ(lock->activeSelf(), !c.equipmentShown);
        Destroy(oven);
        Destroy(lock);
        driver.Step();
    }
}

TEST_F(FoodPreparationApplianceTest, ALockedFoodCannotBeDraggedAndItsButtonDoesNothing) {
    // Level -1 marks the Orange as locked, although the catalogue has an upgrade for it.
    InstallKitchen({}, {{"Orange", 3, 1}}, {{"Orange", -1}});
    Draggable* store = MakeDraggable("OrangeStore", {0, 0, 0}, {{"Orange"}, FoodState::Raw});
    auto* button = store->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddPersistentListener([&clicks] { ++clicks; });
    auto* unlock = store->gameObject().AddComponent<RawFoodActivationController>();
    unlock->_itemName = "Orange";
    unlock->_draggable = store;
    unlock->_button = button;
    unlock->_DisableWhenUnlocked = GameObject::Create("Lock");
    unlock->_EnableWhenUnlocked = GameObject::Create("Fresh");
    int begins = 0;
    store->_onDragBeginEvent.AddPersistentListener([&begins] { ++begins; });
    // The activation controller applies the lock during this frame at the latest, so the pointer
    // must not act before it.
    driver.Step();
    TapWorld({0, 0, 0});
    // Starts at the centre of the store's collider, so a missing begin event comes from the lock
    // and not from a missed grab.
    DragWorld({0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(begins, 0);
    // The activation controller swaps two objects: the lock stays visible and the fresh food stays
    // hidden until the item is unlocked.
    EXPECT_TRUE(unlock->_DisableWhenUnlocked->activeSelf());
    EXPECT_FALSE(unlock->_EnableWhenUnlocked->activeSelf());
}

} // namespace
