/*
 * Runs the in-game toast against simulated time in the loaded menu scene. A toast without delay
 * shows in the same call, holds at y -40 and then slides out. One with a delay waits under a key,
 * by which it can be queried or removed until it shows. The tests step the driver to moments on
 * either side of each change.
 */
#include <gtest/gtest.h>

#include "shell/InGameNotificationManager.h"
#include "tests/shell/ShellTest.h"

using namespace engine;

namespace {

class InGameNotificationManagerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        LoadMenu();
        toast = InGameNotificationManager::Instance.get();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `toast`
        // without checking it.
        ASSERT_NE(toast, nullptr);
    }
    bool ToastShown() { return Find("Managers/Toast")->activeSelf(); }
    InGameNotificationManager* toast = nullptr;
};

TEST_F(InGameNotificationManagerTest, ShowsAtOnceHoldsAndSlidesOut) {
    toast->ShowNotification(InGameNotificationIcon::Achievement, 0, "dialog_popup_quit_title", "dialog_popup_quit_title");
    EXPECT_TRUE(ToastShown());
    EXPECT_EQ(TextOf("Toast/Panel/Title"), "خروج");
    driver.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(toast->_rectTransform->anchoredPosition.y, -40);
    // 3.9 seconds after the call the toast still shows; by 4.9 it has gone.
    driver.StepSeconds(3.5f);
    EXPECT_TRUE(ToastShown());
    driver.StepSeconds(1.0f);
    EXPECT_FALSE(ToastShown());
}

TEST_F(InGameNotificationManagerTest, DelayedToastsWaitUnderTheirKeyAndCanBeRemoved) {
    // The first replacement text is the key. The other two fill the description, giving level 4
    // for "Pot".
    toast->ShowNotification(InGameNotificationIcon::RestaurantItemUpgrade, 2,
                            "ingame_notification_restaurant_item_upgrade_title",
                            "ingame_notification_restaurant_item_upgrade_description", std::vector<std::string>{"PotKey", "Pot", "4"});
    toast->ShowNotification(InGameNotificationIcon::RestaurantItemUpgrade, 2, "t", "d",
                            std::vector<std::string>{"Other", "x", "y"});
    EXPECT_TRUE(InGameNotificationManager::IsPending("PotKey"));
    toast->RemovePendingNotification("Other");
    // One second in, the two-second delay is still running; the next step takes it to 2.1.
    driver.StepSeconds(1);
    EXPECT_FALSE(ToastShown());
    driver.StepSeconds(1.1f);
    EXPECT_TRUE(ToastShown());
    EXPECT_EQ(TextOf("Toast/Panel/Description"), "Pot به سطح 4 رسید.");
    EXPECT_FALSE(InGameNotificationManager::IsPending("PotKey"));
}

TEST_F(InGameNotificationManagerTest, AReplacingToastGetsItsOwnFullHold) {
    toast->ShowNotification(InGameNotificationIcon::Achievement, 0, "t", "d");
    driver.StepSeconds(3.0f);
    // At 6 seconds the second toast is 3 seconds old and must still stand at its resting height.
    toast->ShowNotification(InGameNotificationIcon::Achievement, 0, "t2", "d2");
    driver.StepSeconds(3.0f);  // the first toast's hold would have ended here
    EXPECT_TRUE(ToastShown());
    EXPECT_FLOAT_EQ(toast->_rectTransform->anchoredPosition.y, -40);
}

TEST_F(InGameNotificationManagerTest, ADelayedToastWithoutKeyStillShows) {
    toast->ShowNotification(InGameNotificationIcon::Achievement, 1, "dialog_popup_quit_title", "d");
    // With no replacement texts to take a key from, the title serves as the key.
    EXPECT_TRUE(InGameNotificationManager::IsPending("dialog_popup_quit_title"));
    driver.StepSeconds(1.1f);
    EXPECT_TRUE(ToastShown());
}

} // namespace
