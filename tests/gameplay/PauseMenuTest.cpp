/*
 * Opens the pause menu in a running level and follows its buttons as they pop in while game time
 * stands still. Because the time scale is 0, the test measures in unscaled time from the moment
 * the menu opened and steps to fixed points on that clock. At each point it compares a button's
 * scale and whether its animator runs, then resumes and checks that time flows again.
 */
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/LevelStartPopup.h"
#include "shell/PauseMenu.h"
#include "shell/Popup.h"
#include "tests/gameplay/StationLevelTest.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

constexpr const char* QuietLevel = R"({"extraCustomersDataFileName":"","coinTargets":[60,80,100],"time":240,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[{"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["Drink"]]}]})";

class PauseMenuTest : public kitchentest::StationLevelTest {
protected:
    void SetUp() override {
        StationLevelTest::SetUp();
        SetUpStage(Stage::Tarvashi, "tarvashi_quiet", QuietLevel,
                   {"Tarvash", "Fries", "HotDog", "Burger", "Bread", "Lettuce", "Tomato", "Pickles",
                    "Ketchup", "WhiteSauce", "Drink", "DeepFryer", "FryingPan", "FoodWarmer"},
                   {"Bread", "Fries"});
    }
    // Searches the active scene root by root and returns the first object of that name, or null
    // when there is none; TapButton turns that null into a test failure.
    static GameObject* InLevel(const std::string& name) {
        for (auto& root : SceneManager::GetActiveScene()->roots()) {
            if (GameObject* found = FindIn(root.get(), name)) {
                return found;
            }
        }
        return nullptr;
    }
    void TapButton(GameObject* button) {
        // A fatal assertion in a helper leaves the helper only, so the null is not dereferenced
        // but the calling test goes on.
        ASSERT_NE(button, nullptr);
        driver.Tap(button->GetComponent<RectTransform>()->screenRect().Center());
    }
};

TEST_F(PauseMenuTest, TheLevelsPauseMenuStopsGameTimeWhileItsButtonsPopInOneAfterTheOther) {
    OpenLevel();
    auto* start = GameplayManager::Instance->_levelStartPopup.get();
    // The start popup has to be gone before the pause button is tapped.
    ASSERT_TRUE(driver.StepUntil([start] { return !start->_popup->IsActive(); }, 40));
    // The menu is still closed, so the search has to include inactive objects.
    PauseMenu* menu = FindObjectOfType<PauseMenu>(true);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> names;
    for (auto& button : menu->_buttons) {
        ASSERT_TRUE(button.RectTransform && button.Animator);
        names.push_back(button.RectTransform->gameObject().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Restart", "BackToMenu", "Resume"}));

    TapButton(InLevel("PauseButton"));
    ASSERT_TRUE(driver.StepUntil([menu] { return menu->gameObject().activeInHierarchy(); }, 5));
    EXPECT_EQ(Time::timeScale(), 0);
    const double opened = Time::unscaledTime();
    // Kept for the comparison at the end, which can be exact because a time scale of 0 adds
    // nothing.
    const double gameTime = Time::time();
    auto scaleOf = [&](size_t i) { return menu->_buttons[i].RectTransform->transform().localScale.x; };
    auto idling = [&](size_t i) { return menu->_buttons[i].Animator->enabled(); };
    // Steps to a time counted from the opening, not from the last call, so frame overshoot does
    // not add up. The tolerance keeps a rounding error from costing one more frame.
    auto stepTo = [&](double sinceOpen) {
        while (Time::unscaledTime() - opened < sinceOpen - 1e-4) {
            driver.Step();
        }
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(scaleOf(i), 0) << i;
        EXPECT_FALSE(idling(i)) << i;
    }
    // Button i starts 0.25 + 0.1 i s after the menu opened and is in 0.3 s later.
    // (A button about to start may show a scale a rounding error above 0.)
    stepTo(0.3);
    // The buttons move from 0.25 to 0.55 s, 0.35 to 0.65 s and 0.45 to 0.75 s. So at 0.3 s only
    // the first has begun, at 0.4 s two have, at 0.6 s the first is done, and at 0.8 s all three
    // are.
    EXPECT_GT(scaleOf(0), 0.01f);
    EXPECT_NEAR(scaleOf(1), 0, 1e-3);
    EXPECT_NEAR(scaleOf(2), 0, 1e-3);
    stepTo(0.4);
    EXPECT_GT(scaleOf(1), 0.01f);
    EXPECT_NEAR(scaleOf(2), 0, 1e-3);
    // The animator stays off while the button is still growing and is on once the scale has
    // reached 1.
    EXPECT_FALSE(idling(0));
    stepTo(0.6);
    EXPECT_FLOAT_EQ(scaleOf(0), 1);
    EXPECT_TRUE(idling(0));
    EXPECT_FALSE(idling(2));
    stepTo(0.8);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(scaleOf(i), 1) << i;
        EXPECT_TRUE(idling(i)) << i;
    }
    EXPECT_EQ(Time::time(), gameTime) << "game time stood still";

    TapButton(&menu->_buttons[2].RectTransform->gameObject()); // Resume
    ASSERT_TRUE(driver.StepUntil([menu] { return !menu->gameObject().activeInHierarchy(); }, 40));
    // Read after the menu has gone, when the game must run at normal speed again.
    EXPECT_EQ(Time::timeScale(), 1);
}

} // namespace
