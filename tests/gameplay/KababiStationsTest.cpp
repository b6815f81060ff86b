/*
 * Builds the Kababi stations without playing a level and checks their own rules: portions, busy
 * braziers, what a plate accepts, locked items and upgrades. Build installs the item levels and
 * the number of won levels, adds the stations to the active scene and steps twice. It has to come
 * first in each test, since the helpers look objects up by name in the built scene. Tap and Drag
 * then act at the positions of those objects, and stepping the clock does the cooking.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/AudioSource.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/stations/kababi/KababiPlate.h"
#include "gameplay/stations/kababi/KababiRicePot.h"
#include "scenes/KababiStations.h"
#include "tests/gameplay/DraggableTest.h"

using namespace engine;

namespace {

class KababiStationsTest : public kitchentest::KitchenDragTest {
protected:
    // Items that itemLevels does not name are at level 0, so an empty map gives the plain kitchen.
    void Build(const std::map<std::string, int>& itemLevels, int levelsWon) {
        InstallKababi(itemLevels, levelsWon);
        {
            // The deferral lasts for the inner block: building is destroyed at its end, before the
            // two steps run.
            DeferAwake building;  // as the level scene's builder does
            AddKababiStations(*SceneManager::GetActiveScene());
        }
        driver.Step(2);
    }
    // Searches depth first and tests the root before its children, so the first match wins when a
    // name occurs twice. Switched-off objects are found too, which the tests need to check that
    // something is hidden.
    static GameObject* FindIn(GameObject* root, const std::string& name) {
        if (root->name() == name) return root;
        for (auto& child : root->children()) {
            if (GameObject* found = FindIn(child.get(), name)) return found;
        }
        return nullptr;
    }
    GameObject* Station(const std::string& name) {
        GameObject* found = FindIn(SceneManager::GetActiveScene()->FindRoot("Kitchen"), name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    Vector3 At(const std::string& name) { return Station(name)->transform().position(); }
    void Tap(const std::string& name) { TapWorld(At(name)); }
    void Drag(Vector3 from, Vector3 to) {
        DragWorld(from, to, 5);
        // These 0.3 s also count for cooking and burning: three drags in a row use up at least 0.9
        // s.
        driver.StepSeconds(0.3f);
    }
    // Gives the live set and not a copy, so a test can empty a plate through it, as the rice pot
    // test does.
    FoodSet& PlateSet(int i) { return Station("KababiPlate" + std::to_string(i))->GetComponent<Draggable>()->FoodSet(); }
};

TEST_F(KababiStationsTest, TheRicePotGivesItsCapacityThenCooksAgainOnATap) {
    Build({}, 10);  // rice pot level 0: 3 portions, 8 s
    auto* pot = Station("RicePotStation")->GetComponent<KababiRicePot>();
    auto* appliance = Station("RicePot")->GetComponent<CookingAppliance>();
    Tap("RicePot");
    driver.StepSeconds(4);
    Tap("RicePot");  // cooking, nothing taken: nothing
    EXPECT_NEAR(appliance->totalCookingTime(), 0, 1e-6);
    // This makes 8.2 s since the first tap. Had the tap at 4 s started the pot anew, just 4.2 of
    // its 8 s would have passed and no rice would show.
    driver.StepSeconds(4.2f);
    ASSERT_TRUE(Station("CookedRice")->activeSelf());
    // A plate takes rice once, so three portions need three plates.
    for (int i = 0; i < 3; ++i) {
        Drag(At("CookedRice"), At("KababiPlate" + std::to_string(i)));
        EXPECT_EQ(PlateSet(i).Foods, std::vector<std::string>{"Rice"});
    }
    EXPECT_EQ(pot->successfulDrops(), 3);
    EXPECT_FALSE(Station("CookedRice")->activeSelf());

    Tap("RicePot");
    EXPECT_TRUE(appliance->IsCooking());
    driver.StepSeconds(8.2f);
    ASSERT_TRUE(Station("CookedRice")->activeSelf());
    // After one portion a tap on the pot's rim throws the rest away and cooks a new pot at once.
    PlateSet(0).Foods.clear();
    // The names were cleared directly in the set, so the plate has to work out again what it
    // accepts before it is offered more rice.
    Station("KababiPlate0")->GetComponent<KababiPlate>()->ResetDroppableFoodSets();
    Drag(At("CookedRice"), At("KababiPlate0"));
    TapWorld(At("RicePot") + Vector3{0, -0.5f, 0});
    EXPECT_FALSE(Station("CookedRice")->activeSelf());
    EXPECT_TRUE(appliance->IsCooking());
    // The count starts again with the new pot, which has all its portions to give.
    EXPECT_EQ(pot->successfulDrops(), 0);
}

TEST_F(KababiStationsTest, TheCoalsGlowWhileAnyBrazierIsBusy) {
    Build({}, 10);
    driver.StepSeconds(0.6f);
    EXPECT_FALSE(Station("GlowingCoals")->activeSelf());
    // enabled is the component's own flag, so it is true even while the object is switched off.
    EXPECT_TRUE(Station("GlowingCoals")->GetComponent<AudioSource>()->enabled());
    Tap("KababKoobidehButton");
    Tap("TomatoButton");
    Tap("KababBargButton");  // two braziers at level 0: none free, the coals glow anyway
    EXPECT_TRUE(Station("GlowingCoals")->activeSelf());
    EXPECT_FALSE(Station("Brazier2")->activeSelf());
    // Past the 6 s of grilling and short of the 11 s at which the food would burn.
    driver.StepSeconds(6.2f);
    Drag(At("Brazier0"), At("KababiPlate0"));
    // One empty brazier does not put the coals out, as the tomato still lies on the other.
    EXPECT_TRUE(Station("GlowingCoals")->activeSelf());
    Drag(At("Brazier1"), At("KababiPlate0"));
    EXPECT_FALSE(Station("GlowingCoals")->activeSelf());
    // The plate took a kebab and a side before any rice or bread, and it keeps the names in the
    // order they came.
    EXPECT_EQ(PlateSet(0).Foods, (std::vector<std::string>{"KababKoobideh", "Tomato"}));
}

TEST_F(KababiStationsTest, APlateTakesRiceOrBreadOneKababAndEachSideOnce) {
    Build({}, 10);
    auto* plate = Station("KababiPlate0")->GetComponent<KababiPlate>();
    struct Step {
        const char* food;
        FoodState state;
        bool taken;
    };
    // The steps build on each other, so their order matters. Bread is refused because rice lies
    // there, and the later kebabs because one is on the plate. Tomato is refused raw, taken cooked
    // and then refused as a repeat, while Herbs go on raw.
    const Step steps[] = {
        {"Rice", FoodState::Cooked, true},           {"Bread", FoodState::Cooked, false},
        {"KababBarg", FoodState::Cooked, true},      {"KababKoobideh", FoodState::Cooked, false},
        {"JujehKabab", FoodState::Cooked, false},    {"Tomato", FoodState::Raw, false},
        {"Tomato", FoodState::Cooked, true},         {"Tomato", FoodState::Cooked, false},
        {"Herbs", FoodState::Raw, true},             {"Herbs", FoodState::Raw, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.food);
        const FoodSet set({step.food}, step.state);
        EXPECT_EQ(plate->CanFoodSetBeDroppedHere(set), step.taken);
        // The plate is asked again instead of trusting step.taken, so a wrong expectation in one
        // row does not put refused food on it and upset the rows after it.
        if (plate->CanFoodSetBeDroppedHere(set)) {
            plate->OnDrop(set);
        }
    }
    // The names stand in another order than they were dropped in, which Equals allows. The set is
    // ReadyForCustomer although its foods came cooked or raw.
    EXPECT_TRUE(PlateSet(0).Equals(FoodSet({"Herbs", "Tomato", "KababBarg", "Rice"}, FoodState::ReadyForCustomer)));
    EXPECT_TRUE(FindIn(Station("KababiPlate0"), "RiceBase")->activeSelf());
    EXPECT_FALSE(FindIn(Station("KababiPlate0"), "BreadBase")->activeSelf());
    EXPECT_TRUE(FindIn(Station("KababiPlate0"), "KababBargOnRice")->activeInHierarchy());

    plate->ResetFoodSet();
    EXPECT_TRUE(PlateSet(0).Foods.empty());
    // activeSelf asks for the picture's own switch, so it has to be off itself and not just hidden
    // by a parent.
    EXPECT_FALSE(FindIn(Station("KababiPlate0"), "KababBargOnRice")->activeSelf());
    // A plate without food has BreadBase on; it was off while rice lay there.
    EXPECT_TRUE(FindIn(Station("KababiPlate0"), "BreadBase")->activeSelf());
}

TEST_F(KababiStationsTest, ItemsTheLevelDoesNotHaveAreHiddenOrLocked) {
    Build({}, 1);  // the second level: only the first level's items
    EXPECT_FALSE(Station("FurnaceStation")->activeSelf());
    EXPECT_TRUE(Station("FurnaceLocked")->activeSelf());
    EXPECT_FALSE(Station("AshPotStation")->activeSelf());
    EXPECT_TRUE(Station("RicePotStation")->activeSelf());
    // In a store it is the Draggable component that is switched off.
    EXPECT_FALSE(Station("OrangeStore")->GetComponent<Draggable>()->enabled());
    EXPECT_TRUE(Station("HerbsStore")->GetComponent<Draggable>()->enabled());
    Tap("JujehKababButton");
    EXPECT_FALSE(Station("Brazier0")->GetComponent<CookingAppliance>()->IsOccupied());
    Tap("KababKoobidehButton");
    // The same brazier takes the koobideh, so it stayed empty before because of the locked kebab
    // and not for a reason of its own.
    EXPECT_TRUE(Station("Brazier0")->GetComponent<CookingAppliance>()->IsOccupied());
}

TEST_F(KababiStationsTest, UpgradesChangePlacesTimesAndPictures) {
    // RicePot is not named and stays at level 0, hence its Smoke0 and the 8 s of cooking below,
    // while Rice at level 2 shows in the picture of the rice.
    Build({{"Brazier", 3}, {"Rice", 2}, {"AshPot", 2}, {"Furnace", 2}}, 10);
    // Levels count from 0: level 3 has the four braziers 0 to 3, against two at level 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Station("Brazier" + std::to_string(i))->activeSelf());
    }
    auto* brazier = Station("Brazier0")->GetComponent<CookingAppliance>();
    EXPECT_EQ(brazier->prepTime(), 3);
    EXPECT_FLOAT_EQ(brazier->burnTime(), 9.5f);
    EXPECT_TRUE(FindIn(Station("AshPotStation"), "Smoke2")->activeSelf());
    EXPECT_FALSE(FindIn(Station("AshPotStation"), "Smoke0")->activeSelf());
    EXPECT_TRUE(FindIn(Station("RicePotStation"), "Smoke0")->activeSelf());
    Tap("RicePot");
    driver.StepSeconds(8.2f);
    ASSERT_TRUE(Station("CookedRice")->activeSelf());
    driver.Step();
    EXPECT_TRUE(FindIn(Station("RicePotStation"), "RiceSaffron")->activeSelf());
    EXPECT_FALSE(FindIn(Station("RicePotStation"), "RiceBarberries")->activeSelf());
    Tap("Furnace");
    driver.StepSeconds(4.2f);  // 4 s at level 2, two breads a batch
    EXPECT_TRUE(Station("Bread1")->activeSelf());
    EXPECT_FALSE(Station("Bread2")->activeSelf());
}

} // namespace
