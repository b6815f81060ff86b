/*
 * Runs a cooking appliance through simulated time and checks when its item turns raw, ready and
 * burnt, and what each change sets off. A test installs the equipment and food tables first,
 * builds the appliance, steps once so that it can start, and calls StartCooking after that.
 * Listeners on the cookable's events append to one list, while sounds are read back from an audio
 * source and progress reports from counters, so the tests can tell a repeated event from a
 * repeated sound or report. Pause, Continue, Stop and a running tutorial hold or end the cooking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/kitchen/Cookable.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/StageTasksManager.h"
#include "tests/support/game/ProgressReports.h"
#include "shell/SoundManager.h"
#include "tests/gameplay/DraggableTest.h"

using namespace engine;
using Pelmora::Models::TaskAction;

namespace {

using Events = std::vector<std::string>;

// gtest builds a new fixture for each test, so the event list starts empty there, but cases looped
// inside one test share it and have to clear it themselves.
class CookingApplianceTest : public kitchentest::KitchenDragTest {
protected:
    void SetUp() override {
        KitchenDragTest::SetUp();
        progressreports::CountEveryReport(Pelmora::Models::Stage::Kababi, {"Tomato", "Other"});
        // An appliance clears the static burnt flag only when it starts outside gameplay, so this
        // has to be false before one is built. Otherwise a burn from one case would still be set
        // in the next.
        GameplayManager::IsInGameplay = false;
        GameObject* soundObject = GameObject::Create("Sound");
        sfx = soundObject->AddComponent<AudioSource>();
        auto* sound = soundObject->AddComponent<SoundManager>();
        // Cooking sounds go out through the SoundManager instance, so giving it this source is
        // what lets Sounds() read them back.
        sound->_sfxAudioSource = sfx;
        SoundManager::Instance = sound;
    }
    void TearDown() override {
        KitchenDragTest::TearDown();
    }

    // An appliance named `name` with one cookable per food, each its own item object.
    CookingAppliance* MakeAppliance(const std::string& name, const std::vector<std::string>& foods) {
        GameObject* go = GameObject::Create(name);
        auto* appliance = go->AddComponent<CookingAppliance>();
        // The timings are looked up in the equipment table by this name, so it must match a row
        // given to InstallKitchen. Without a match the preparation time is 0 and an error line is
        // logged.
        appliance->_cookingApplianceName = name;
        for (const auto& food : foods) {
            GameObject* item = GameObject::Create(food, go);
            auto* cookable = item->AddComponent<Cookable>();
            cookable->_foodName = food;
            cookable->_isCookingObject = GameObject::Create("Steam", item);
            cookable->_onStartCookingSound = AudioClip::Load("Sizzle");
            cookable->_onReadySound = AudioClip::Load("Ready");
            cookable->_onBurntSound = AudioClip::Load("Burnt");
            // The food name is captured by value because the listener runs long after the loop
            // variable is gone.
            cookable->_onRawEvent.AddPersistentListener([this, food] { events.push_back(food + " raw"); });
            cookable->_onReadyEvent.AddPersistentListener([this, food] { events.push_back(food + " ready"); });
            cookable->_onBurntEvent.AddPersistentListener([this, food] { events.push_back(food + " burnt"); });
            item->SetActive(false);
            appliance->_cookables.push_back(cookable);
        }
        return appliance;
    }
    // Returns clip names in the order they were played, so the last element is the latest sound.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& shot : sfx->recentOneShots()) {
            out.push_back(shot.clip);
        }
        return out;
    }
    int Reports(TaskAction action) const {
        return progressreports::Tasks(Pelmora::Models::Stage::Kababi, action);
    }

    Events events;
    AudioSource* sfx = nullptr;
};

// The table row gives 5 s to get ready, then the case's burn time. In the second case the item is
// ready at 5 and picked up at 7, with 2 of its 4 s used. It is back at 8 and burns at 10.
TEST_F(CookingApplianceTest, CooksRawThenReadyThenBurntWithPausesKeepingTheTimeCooked) {
    struct Case {
        const char* what;
        float burnTime;
        float pickUpAt;  // 0: never picked up
        float burntAt;   // 0: never burns
    };
    const Case cases[] = {
        {"ready at 5, burnt at 9", 4, 0, 9},
        {"picked up at 7 for a second: burns 2 s after it is back", 4, 7, 10},
        {"no burn time: ready for ever", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list outlives a case, so without this the exact comparisons below would also see the
        // events of the case before.
        events.clear();
        InstallKitchen({{"Brazier", 1, 5, c.burnTime}}, {{"KababKoobideh", 10, 2}});
        CookingAppliance* brazier = MakeAppliance("Brazier", {"KababKoobideh"});
        driver.Step();
        brazier->StartCooking(0);
        EXPECT_TRUE(brazier->IsOccupied());
        // No step has run since StartCooking, so the raw event has to come from within that call.
        EXPECT_EQ(events, Events{"KababKoobideh raw"});

        float t = 0;
        // Takes a time on the case's own clock and steps only the difference, so checks can be
        // written as absolute seconds. Times must not go backwards. For example, going from 4.9 to
        // 5.1 steps 0.2 s.
        auto stepTo = [&](float until) {
            driver.StepSeconds(until - t);
            t = until;
        };
        stepTo(4.9f);
        EXPECT_EQ(events, Events{"KababKoobideh raw"});
        stepTo(5.1f);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments. A list with one element needs none.
        EXPECT_EQ(events, (Events{"KababKoobideh raw", "KababKoobideh ready"}));
        if (c.pickUpAt > 0) {
            stepTo(c.pickUpAt);
            brazier->Pause();
            stepTo(c.pickUpAt + 1);
            brazier->Continue();
        }
        if (c.burntAt > 0) {
            // Checking 0.1 s before and after the expected burn pins the moment down while leaving
            // room for the length of a frame.
            stepTo(c.burntAt - 0.1f);
            EXPECT_EQ(events.back(), "KababKoobideh ready");
            stepTo(c.burntAt + 0.1f);
            EXPECT_EQ(events.back(), "KababKoobideh burnt");
            EXPECT_TRUE(CookingAppliance::IsAnyFoodBurnt);
        } else {
            stepTo(60);
            EXPECT_EQ(events.back(), "KababKoobideh ready");
            // The earlier cases left this flag true, so it is false here only because the new
            // brazier cleared it when it started.
            EXPECT_FALSE(CookingAppliance::IsAnyFoodBurnt);
        }
        brazier->Stop();
        EXPECT_FALSE(brazier->IsOccupied());
        // The next case builds another brazier with the same name, so this one is removed first
        // and a step is run.
        Destroy(&brazier->gameObject());
        driver.Step();
    }
}

// Continue raises the ready event again so that the item looks ready once more, but the ready
// sound and the cooking report belong to the item's first time ready. Stop ends that item, which
// is why the second StartCooking earns both again.
TEST_F(CookingApplianceTest, AReadyItemPutBackShowsReadyAgainButSoundsAndReportsOnce) {
    InstallKitchen({{"Brazier", 1, 2, 4}}, {{"Tomato", 3, 1}});
    CookingAppliance* brazier = MakeAppliance("Brazier", {"Tomato"});
    driver.Step();
    brazier->StartCooking(0);
    driver.StepSeconds(2.1f);
    brazier->Pause();
    // The steam object is hidden while the item is off the appliance.
    EXPECT_FALSE(brazier->CurrentCookable()->_isCookingObject->activeSelf());
    brazier->Continue();
    driver.Step();

    EXPECT_EQ(events, (Events{"Tomato raw", "Tomato ready", "Tomato ready"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sizzle", "Ready"}));
    EXPECT_EQ(Reports(TaskAction::CookFood), 1);

    // Served: the next tomato is a new item, with its sounds and report.
    brazier->Stop();
    brazier->StartCooking(0);
    driver.StepSeconds(2.1f);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sizzle", "Ready", "Sizzle", "Ready"}));
    EXPECT_EQ(Reports(TaskAction::CookFood), 2);
    EXPECT_EQ(progressreports::TaskTarget(Pelmora::Models::Stage::Kababi, "Tomato"), 2);
    // Only the target whose food was cooked moves on, so the other counter shows that reports are
    // matched by food.
    EXPECT_EQ(progressreports::TaskTarget(Pelmora::Models::Stage::Kababi, "Other"), 0);
}

// Preparation takes 2 s and burning 3 s, and time spent under a tutorial counts towards neither.
TEST_F(CookingApplianceTest, TutorialGatesHoldTheCookingAndTheBurning) {
    InstallKitchen({{"Brazier", 1, 2, 3}}, {{"JujehKabab", 12, 3}});
    CookingAppliance* brazier = MakeAppliance("Brazier", {"JujehKabab"});
    TutorialManager* tutorials = MakeTutorialManager({"Kababi_Intro", "Kababi_Second"});
    driver.Step();

    tutorials->ShowTutorial("Kababi_Intro");  // a step that waits for a tap holds both gates
    ASSERT_TRUE(tutorials->IsTutorialActive());
    brazier->StartCooking(0);
    driver.StepSeconds(10);
    // Ten seconds is five times the preparation time, yet the item is still raw because the
    // tutorial is open.
    EXPECT_EQ(events, Events{"JujehKabab raw"});
    tutorials->AdvanceToTheNextStep();  // the tutorial ends
    ASSERT_FALSE(tutorials->IsTutorialActive());
    driver.StepSeconds(2.1f);
    EXPECT_EQ(events.back(), "JujehKabab ready");

    // One second of burning, then a tutorial holds the clock for 20 s and the item is
    // picked up: only the second counts.
    driver.StepSeconds(1);
    tutorials->ShowTutorial("Kababi_Second");
    ASSERT_TRUE(tutorials->IsTutorialActive());
    driver.StepSeconds(20);
    EXPECT_EQ(events.back(), "JujehKabab ready");
    brazier->Pause();
    tutorials->AdvanceToTheNextStep();
    brazier->Continue();
    // About 0.1 s was left over from the 2.1 s step and 1 s passed before the tutorial, so this
    // brings the burning to about 2.9 of 3 s. The next 0.4 s takes it past the limit. Had the held
    // 20 s counted, the item would be burnt already.
    driver.StepSeconds(1.8f);
    EXPECT_EQ(events.back(), "JujehKabab ready");
    driver.StepSeconds(0.4f);
    EXPECT_EQ(events.back(), "JujehKabab burnt");
}

TEST_F(CookingApplianceTest, ABurnAsksForTheBurntFoodTutorialAndReportsIt) {
    InstallKitchen({{"Furnace", 1, 1, 1}}, {{"Bread", 2, 1}});
    CookingAppliance* furnace = MakeAppliance("Furnace", {"Bread"});
    TutorialManager* tutorials = MakeTutorialManager({TutorialManager::BurntFoodTutorialID});
    driver.Step();
    furnace->StartCooking(0);
    // One second to get ready and one to burn, so 2.1 s covers both changes.
    driver.StepSeconds(2.1f);
    EXPECT_EQ(events.back(), "Bread burnt");
    ASSERT_NE(tutorials->CurrentTutorial(), nullptr);
    EXPECT_EQ(tutorials->CurrentTutorial()->ID, TutorialManager::BurntFoodTutorialID);
    EXPECT_EQ(Reports(TaskAction::BurnFood), 1);
    EXPECT_EQ(Sounds().back(), "Burnt");
}

TEST_F(CookingApplianceTest, APlayerWhoBurntFoodBeforeIsNotOfferedTheBurntFoodTutorial) {
    InstallKitchen({{"Furnace", 1, 1, 1}}, {{"Bread", 2, 1}});
    // The earlier burn has to be on record before the food burns, since that record decides
    // whether the tutorial is offered.
    progressreports::MarkBurntFoodBefore(Pelmora::Models::Stage::Kababi);
    ASSERT_TRUE(StageTasksManager::HasBurntFoodBefore());
    CookingAppliance* furnace = MakeAppliance("Furnace", {"Bread"});
    TutorialManager* tutorials = MakeTutorialManager({TutorialManager::BurntFoodTutorialID});
    driver.Step();
    furnace->StartCooking(0);
    driver.StepSeconds(2.1f);
    EXPECT_EQ(events.back(), "Bread burnt");
    EXPECT_FALSE(tutorials->IsTutorialActive());
    EXPECT_EQ(Reports(TaskAction::BurnFood), 1);  // the burn still counts
}

// Preparation takes 4 s and the second start comes at 2 s. Three seconds later the first cooking
// would have been ready for a second, but the new one has run only 3 s, so there are two raw
// events and nothing else. It gets ready 1.1 s later.
TEST_F(CookingApplianceTest, StartingAgainReplacesTheRunningCooking) {
    InstallKitchen({{"RicePot", 3, 4, 0}}, {{"Rice", 5, 1}});
    CookingAppliance* pot = MakeAppliance("RicePot", {"Rice"});
    driver.Step();
    pot->StartCooking(0);
    driver.StepSeconds(2);
    pot->StartCooking(0);
    driver.StepSeconds(3);
    EXPECT_EQ(events, (Events{"Rice raw", "Rice raw"}));
    driver.StepSeconds(1.1f);
    EXPECT_EQ(events, (Events{"Rice raw", "Rice raw", "Rice ready"}));
    driver.StepSeconds(10);
    // A burn time of 0 means the food never burns, so ten more seconds add no event, and none
    // arrives late from the replaced cooking.
    EXPECT_EQ(events.size(), 3u);
}

// The flag is static and outlives a level. Appliances that start before gameplay reset it, while
// one that appears during gameplay must leave it alone, or a burn from earlier in the level would
// be forgotten.
TEST_F(CookingApplianceTest, OnlyTheLevelsOwnAppliancesClearTheBurntFlag) {
    InstallKitchen({{"Brazier", 1, 1, 1}}, {{"Tomato", 3, 1}});
    CookingAppliance::IsAnyFoodBurnt = true;  // from the level before
    MakeAppliance("Brazier", {"Tomato"});
    driver.Step();
    EXPECT_FALSE(CookingAppliance::IsAnyFoodBurnt);

    CookingAppliance::IsAnyFoodBurnt = true;  // burnt in this level
    GameplayManager::IsInGameplay = true;
    MakeAppliance("Brazier", {"Tomato"});  // shown in the middle of the level
    driver.Step();
    EXPECT_TRUE(CookingAppliance::IsAnyFoodBurnt);
}

TEST_F(CookingApplianceTest, AnApplianceMissingFromTheTableIsLogged) {
    InstallKitchen({}, {{"Tomato", 3, 1}});
    CookingAppliance* grill = MakeAppliance("Grill", {"Tomato"});
    driver.Step();
    // A missing row leaves the preparation time at 0 and the appliance still exists, so the log
    // line is what tells a designer which name is wrong.
    EXPECT_EQ(grill->prepTime(), 0);
    bool logged = false;
    for (const auto& line : LogTexts()) {
        logged = logged || line.find("Grill is not in the level's equipment table") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

} // namespace
