/*
 * Checks when a tutorial may start, what happens to a second request while one runs, and how a
 * running tutorial affects the trash bin and the burning of food. The tests get a small hand-made
 * TutorialManager from MakeManager; those that need several in a loop destroy each one and step
 * once before building the next. The seen flag in PlayerPrefsManager and the played level in
 * GameplaySceneInitializer live outside the manager, so the table of start cases sets both anew
 * for each row.
 */
#include <algorithm>

#include "platform/IAnalytics.h"
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "state/PlayerPrefsManager.h"
#include "tests/gameplay/KitchenTest.h"

namespace {


using namespace engine;

class TutorialManagerTest : public kitchentest::KitchenTest {
protected:
    // A manager with one tutorial of two steps, seen once its first step shows.
    TutorialManager* MakeManager(const std::string& id, int32_t gameplayLevel) {
        GameObject* go = GameObject::Create("TutorialManager");
        auto* manager = go->AddComponent<TutorialManager>();
        GameObject* tutorialObject = GameObject::Create("Tutorial_" + id, go);
        auto* tutorial = tutorialObject->AddComponent<Tutorial>();
        tutorial->ID = id;
        tutorial->GameplayLevel = gameplayLevel;
        for (const char* name : {"Step0", "Step1"}) {
            auto* step = GameObject::Create(name, tutorialObject)->AddComponent<TutorialStepData>();
            // Steps begin inactive, so that none is on show before ShowTutorial.
            step->gameObject().SetActive(false);
            tutorial->_steps.emplace_back(step);
        }
        // With index 0 the seen flag is written as soon as ShowTutorial brings up the first step;
        // the HasKey check in the start cases relies on this.
        tutorial->_doneStepIndex = 0;
        manager->_tutorials.emplace_back(tutorial);
        driver.Step(1);
        return manager;
    }
};

TEST_F(TutorialManagerTest, TheStartRuleShowsATutorialOnlyWhenUnseenAndAtTheFirstPlayOfItsLevel) {
    struct Case {
        const char* name;
        const char* id;
        int32_t gameplayLevel;
        int32_t playedLevel;
        int levelsWithStars;
        bool seen;
        bool shown;
    };
    // A gameplayLevel of 0 ties the tutorial to no level, so the seen flag alone decides. A
    // tutorial tied to level 1 shows while that level is played with no stars yet, and stays away
    // once one level has them. "Achievement" is counted one later: it shows with one starred level
    // and not with two.
    const Case cases[] = {
        {"free tutorial", "Kababi_Tomato", 0, 7, 6, false, true},
        {"free tutorial seen", "Kababi_Tomato", 0, 7, 6, true, false},
        {"its level, first play", "Kababi_Order_Rice", 1, 1, 0, false, true},
        {"its level, seen", "Kababi_Order_Rice", 1, 1, 0, true, false},
        {"another level", "Kababi_Order_Rice", 1, 2, 1, false, false},
        {"its level replayed", "Kababi_Order_Rice", 1, 1, 1, false, false},
        // At the finish of the first win the level already has its stars.
        {"achievement at the first win", "Achievement", 1, 1, 1, false, true},
        {"achievement later", "Achievement", 1, 1, 2, false, false},
        {"achievement seen", "Achievement", 1, 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One entry of three stars for each won level: a count of 6 means levels 1 to 6 are won
        // and level 7 is at its first play.
        InstallStage(Pelmora::Models::Stage::Kababi, KababiFoods(),
                     std::vector<int>(static_cast<size_t>(c.levelsWithStars), 3));
        GameplaySceneInitializer::LevelNumber = c.playedLevel;
        const std::string key = std::string(Tutorial::SeenFlagKeyPrefix) + c.id;
        // Both branches set the flag's state, because rows share ids. Without the delete, the key
        // from "its level, seen" could remain for "another level", which expects to find none.
        if (c.seen) {
            PlayerPrefsManager::SetInt(key, 1);
        } else {
            PlayerPrefsManager::DeleteKey(key);
        }
        TutorialManager* manager = MakeManager(c.id, c.gameplayLevel);
        const std::string start =
            std::string(Tutorial::DesignEventPrefix) + c.id + ":" + Tutorial::StartEvent;
        // Counted as a difference, since a start recorded for "Kababi_Order_Rice" in its first row
        // would otherwise count against the later rows that expect none.
        const size_t startsBefore = kitchentest::AnalyticsEventsAmong({start}).size();
        manager->ShowTutorial(c.id);
        EXPECT_EQ(manager->IsTutorialActive(), c.shown);
        EXPECT_EQ(kitchentest::AnalyticsEventsAmong({start}).size() - startsBefore, c.shown ? 1u : 0u);
        // Shown, the seen flag is written with its done step; not shown, nothing changes.
        EXPECT_EQ(PlayerPrefsManager::HasKey(key), c.seen || c.shown);
        Destroy(&manager->gameObject());
        // Gives the removal a step to take effect before the next row builds its manager.
        driver.Step(1);
    }
    // The level number is static and would otherwise carry over into later tests.
    GameplaySceneInitializer::LevelNumber = 0;
}

TEST_F(TutorialManagerTest, ARequestWhileATutorialRunsIsDropped) {
    TutorialManager* manager = MakeManager("Kababi_Tomato", 0);
    GameObject* other = GameObject::Create("Tutorial_Kababi_Bread", &manager->gameObject());
    auto* second = other->AddComponent<Tutorial>();
    second->ID = "Kababi_Bread";
    // The second tutorial has a single step and is added by hand, as MakeManager supplies only
    // one.
    second->_steps.emplace_back(GameObject::Create("Step0", other)->AddComponent<TutorialStepData>());
    manager->_tutorials.emplace_back(second);
    manager->ShowTutorial("Kababi_Tomato");
    manager->ShowTutorial("Kababi_Bread");
    EXPECT_EQ(manager->CurrentTutorial()->ID, "Kababi_Tomato");
    // The first advance goes from Step0 to Step1 and the second ends the tutorial. A queued
    // request would start at this point and leave a tutorial active.
    manager->AdvanceToTheNextStep();
    manager->AdvanceToTheNextStep();
    EXPECT_FALSE(manager->IsTutorialActive());
    EXPECT_FALSE(PlayerPrefsManager::HasKey(second->SeenFlagKey())); // not queued for later
}

TEST_F(TutorialManagerTest, OnlyTheBurntFoodTutorialLetsTheTrashBinTakeFood) {
    for (const char* id : {TutorialManager::BurntFoodTutorialID, "Kababi_Tomato"}) {
        SCOPED_TRACE(id);
        TutorialManager* manager = MakeManager(id, 0);
        // With no tutorial running the trash bin works, whichever tutorial the manager holds.
        EXPECT_TRUE(manager->IsTrashBinEnabled());
        manager->ShowTutorial(id);
        ASSERT_TRUE(manager->IsTutorialActive());
        // Expected true for the burnt food id and false for "Kababi_Tomato"; burning is off during
        // both.
        EXPECT_EQ(manager->IsTrashBinEnabled(), std::string(id) == TutorialManager::BurntFoodTutorialID);
        EXPECT_FALSE(manager->IsFoodBurnEnabled());
        Destroy(&manager->gameObject());
        driver.Step(1);
    }
}

} // namespace
