/*
 * Runs a header timer on a small hand-built object tree and steps the clock through it. Each
 * countdown starts with Initialize, which takes the seconds and a callback; the tests then read
 * the text, the hand, the red image and the remaining time as the steps pass. The callback just
 * counts in finished, so a second call would show. One test also needs a TutorialManager, because
 * an active tutorial holds the clock.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "gameplay/level/GameplayHeaderTimer.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "tests/gameplay/KitchenTest.h"

namespace {

using namespace engine;

class GameplayHeaderTimerTest : public kitchentest::KitchenTest {
protected:
    GameplayHeaderTimer* timer = nullptr;
    int finished = 0;

    void SetUp() override {
        KitchenTest::SetUp();
        GameObject* object = GameObject::Create("Timer");
        timer = object->AddComponent<GameplayHeaderTimer>();
        timer->_timerRedBackImage = GameObject::Create("Red", object)->AddComponent<Image>();
        auto* hand = GameObject::Create("Hand", object)->AddComponent<RectTransform>();
        timer->_timerHandleRectTransform = hand;
        timer->_remainingTimeText = GameObject::Create("Text", object)->AddComponent<Text>();
        driver.Step(1);
    }
};

TEST_F(GameplayHeaderTimerTest, FormatsWholeSecondsAsMinutesAndSeconds) {
    // A negative time is shown as 00:00, and 600 seconds fill both digits of the minutes.
    const std::pair<int, const char*> cases[] = {{75, "01:15"}, {90, "01:30"}, {0, "00:00"}, {-3, "00:00"}, {600, "10:00"}};
    for (auto& [seconds, text] : cases) {
        EXPECT_EQ(GameplayHeaderTimer::FormatTime(seconds), text);
    }
}

TEST_F(GameplayHeaderTimerTest, CountsDownShowsTheDialAndWarnsInTheLastQuarterThenFinishesOnce) {
    timer->Initialize(90, [this] { ++finished; });
    EXPECT_EQ(timer->_remainingTimeText->text, "01:30");
    EXPECT_EQ(timer->TotalTime(), 90);
    EXPECT_FALSE(timer->IsWarningShown());
    EXPECT_FLOAT_EQ(timer->_timerRedBackImage->color.a, 0);

    driver.StepSeconds(45);
    // 45 of 90 seconds is half a turn, and the hand turns towards negative angles, hence -180
    // degrees.
    EXPECT_NEAR(timer->_timerHandleRectTransform->transform().localEulerAngles.z, -180, 1);
    ASSERT_TRUE(driver.StepUntil([this] { return timer->IsWarningShown(); }, 2000));
    // The warning begins with a quarter of the time left, 90 / 4 = 22.5 s; the tolerance covers
    // one step of 0.05 s.
    EXPECT_NEAR(timer->remainingTime(), 22.5f, 0.06f);
    driver.Step(6);
    EXPECT_GT(timer->_timerRedBackImage->color.a, 0);

    ASSERT_TRUE(driver.StepUntil([this] { return finished > 0; }, 600));
    EXPECT_EQ(timer->_remainingTimeText->text, "00:00");
    // Twenty more steps, 1 s, give a repeated callback the chance to be counted.
    driver.Step(20);
    EXPECT_EQ(finished, 1);
}

TEST_F(GameplayHeaderTimerTest, IncreaseTimeAddsToTheRemainingTimeAndKeepsALargerDial) {
    timer->Initialize(60, [this] { ++finished; });
    ASSERT_TRUE(driver.StepUntil([this] { return timer->remainingTime() <= 5.0f; }, 2000));
    const float before = timer->remainingTime();
    timer->IncreaseTime(10);
    EXPECT_NEAR(timer->remainingTime(), before + 10, 0.06f);
    // About 5 + 10 = 15 s remain, less than the dial's 60 s, so the dial keeps its size while the
    // total grows to 70.
    EXPECT_FLOAT_EQ(timer->circularTimerMaxTime(), 60);
    EXPECT_EQ(timer->TotalTime(), 70);
    ASSERT_TRUE(driver.StepUntil([this] { return finished > 0; }, 400));
    EXPECT_EQ(finished, 1);
}

TEST_F(GameplayHeaderTimerTest, ARunningTutorialFreezesTheClock) {
    GameObject* tutorials = GameObject::Create("Tutorials");
    auto* manager = tutorials->AddComponent<TutorialManager>();
    GameObject* tutorialObject = GameObject::Create("Intro", tutorials);
    auto* tutorial = tutorialObject->AddComponent<Tutorial>();
    tutorial->ID = "Intro";
    auto* step = GameObject::Create("Step0", tutorialObject)->AddComponent<TutorialStepData>();
    step->gameObject().SetActive(false);
    // This is the tutorial's one step, so a single AdvanceToTheNextStep ends the tutorial and lets
    // the clock go on.
    tutorial->_steps.emplace_back(step);
    tutorial->_doneStepIndex = 1;
    manager->_tutorials.emplace_back(tutorial);
    driver.Step(1);

    timer->Initialize(30, [this] { ++finished; });
    driver.StepSeconds(5);
    manager->ShowTutorial("Intro");
    ASSERT_TRUE(manager->IsTutorialActive());
    // One step passes before the values are taken, so they are what the clock holds under the
    // tutorial.
    driver.Step(1);
    const float frozen = timer->remainingTime();
    const std::string shown = timer->_remainingTimeText->text;
    driver.StepSeconds(10);
    EXPECT_FLOAT_EQ(timer->remainingTime(), frozen);
    EXPECT_EQ(timer->_remainingTimeText->text, shown);
    manager->AdvanceToTheNextStep();
    EXPECT_FALSE(manager->IsTutorialActive());
    driver.StepSeconds(1);
    // The second after the tutorial counts and the 10 s under it do not; the tolerance covers two
    // steps.
    EXPECT_NEAR(timer->remainingTime(), frozen - 1, 0.11f);
}

} // namespace
