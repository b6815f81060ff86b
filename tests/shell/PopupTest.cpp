/*
 * Tests how popups open and close, and which of them answers the back key. Popups are built in the
 * loaded menu scene with a chosen canvas order, and simulated time, key presses and taps drive
 * them. The back key goes to the open popup of the highest order; with none open it brings up the
 * quit dialog, except in a level scene. Each test reads the result from press counters, popup
 * state or the quit request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "scenes/UiBuilder.h"
#include "shell/BackButtonManager.h"
#include "shell/Popup.h"
#include "tests/shell/ShellTest.h"

using namespace engine;

namespace {

class PopupTest : public ShellTest {
protected:
    // A popup of canvas order `order` whose back button counts its presses.
    Popup* MakePopup(const std::string& name, int order, int* presses) {
        auto parts = UiBuilder::MakePopup(name, nullptr, order, {400, 400});
        // Passing null leaves the popup without a back button. Otherwise the button keeps the
        // pointer, so the counter must outlive the last press.
        if (presses) {
            auto* button = UiBuilder::MakeButton("Back", parts.panel, "", {100, 100}, [presses] { ++*presses; });
            parts.popup->_backButton = button;
        }
        return parts.popup;
    }
};

TEST_F(PopupTest, OpensAndClosesOnUnscaledTimeWhilePaused) {
    LoadMenu();
    Popup* popup = MakePopup("Paused", 10, nullptr);
    driver.Step();
    // With the time scale at 0, a tween on scaled time would stay at its start; alpha reaching 1
    // below shows that unscaled time drives it.
    Time::SetTimeScale(0);
    popup->EnablePopup();
    EXPECT_TRUE(popup->IsActive());
    EXPECT_TRUE(popup->IsTweening);
    EXPECT_FLOAT_EQ(popup->_canvasGroup->alpha, 0);
    // 0.45 seconds is enough for the opening to end.
    driver.StepSeconds(0.45f);
    EXPECT_FALSE(popup->IsTweening);
    EXPECT_FLOAT_EQ(popup->_canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(popup->_overlayImage->color.a, 0.6f);
    EXPECT_EQ(popup->_rectTransform->transform().localScale, Vector3::One());

    popup->DisablePopup();
    driver.StepSeconds(0.2f);
    // The popup has to stay active while it fades out: still there at 0.2 seconds, gone by 0.45.
    EXPECT_TRUE(popup->IsActive());
    driver.StepSeconds(0.25f);
    EXPECT_FALSE(popup->IsActive());
    EXPECT_FALSE(popup->IsTweening);
    // Reset for the next opening.
    EXPECT_FLOAT_EQ(popup->_canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(popup->_overlayImage->color.a, 0.6f);
    EXPECT_EQ(popup->_rectTransform->transform().localScale, Vector3::One());
}

TEST_F(PopupTest, EnableIfNotActiveDoesNotRestartAnOpenPopup) {
    LoadMenu();
    Popup* popup = MakePopup("Once", 10, nullptr);
    driver.Step();
    popup->EnablePopup();
    driver.StepSeconds(0.45f);
    popup->EnablePopupIfNotActive();
    // A restarted opening would set IsTweening again and put alpha back to 0.
    EXPECT_FALSE(popup->IsTweening);
    EXPECT_FLOAT_EQ(popup->_canvasGroup->alpha, 1);
}

TEST_F(PopupTest, BackKeyPressesOnlyTheTopMostOpenPopup) {
    LoadMenu();
    int low = 0, high = 0, hidden = 0;
    Popup* lowPopup = MakePopup("Low", 10, &low);
    Popup* highPopup = MakePopup("High", 20, &high);
    // Created but not opened, so its higher order must not win the key from the open popup of
    // order 20.
    MakePopup("HiddenHigher", 30, &hidden);
    driver.Step();
    lowPopup->EnablePopupWithoutTweening();
    highPopup->EnablePopupWithoutTweening();
    driver.PressKey(KeyCode::Escape);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(hidden, 0);
    auto popups = BackButtonManager::Popups();
    // Checked fatally, because the lines below index the first five entries.
    ASSERT_GE(popups.size(), 5u);
    // The list runs from the highest canvas order down and also holds popups that are not open.
    EXPECT_EQ(popups[0]->CanvasOrder(), 120);  // the Google account chooser
    EXPECT_EQ(popups[1]->CanvasOrder(), 110);  // the support popup
    EXPECT_EQ(popups[2]->CanvasOrder(), 100);  // the dialog
    EXPECT_EQ(popups[3]->CanvasOrder(), 61);   // the menu's tutorial panel
    EXPECT_EQ(popups[4]->CanvasOrder(), 50);   // the menu's reward popup
}

TEST_F(PopupTest, ATopMostPopupWithoutBackButtonSwallowsTheKey) {
    LoadMenu();
    int low = 0;
    Popup* lowPopup = MakePopup("Low", 10, &low);
    Popup* top = MakePopup("NoBack", 20, nullptr);
    driver.Step();
    lowPopup->EnablePopupWithoutTweening();
    top->EnablePopupWithoutTweening();
    driver.PressKey(KeyCode::Escape);
    EXPECT_EQ(low, 0);
    // The press must not fall through to the quit question either.
    EXPECT_FALSE(DialogPopup::Instance->IsActive());
}

TEST_F(PopupTest, KeyIsSwallowedWhileTheTopMostPopupCloses) {
    LoadMenu();
    int presses = 0;
    Popup* popup = MakePopup("Closing", 10, &presses);
    driver.Step();
    popup->EnablePopupWithoutTweening();
    // Closing has begun but no time has passed, so the popup is still active when the key arrives.
    popup->DisablePopup();
    driver.PressKey(KeyCode::Escape);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(DialogPopup::Instance->IsActive());
}

TEST_F(PopupTest, NothingOpenAsksToQuitOutsideALevel) {
    LoadMenu();
    driver.PressKey(KeyCode::Escape);
    ASSERT_TRUE(DialogPopup::Instance->IsActive());
    EXPECT_TRUE(Find("DialogPopup/Root/Panel/YesNoButtons")->activeSelf());
    // Lets the opening finish, so that the next press meets a fully open dialog.
    driver.StepSeconds(0.5f);
    // No: the dialog only closes; the back key answers No too.
    driver.PressKey(KeyCode::Escape);
    driver.StepSeconds(0.5f);
    EXPECT_FALSE(DialogPopup::Instance->IsActive());
    EXPECT_FALSE(Application::isQuitRequested());
    driver.PressKey(KeyCode::Escape);
    driver.StepSeconds(0.5f);
    TapOn("YesNoButtons/Yes");
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(PopupTest, NothingHappensInALevelScene) {
    // The shell objects are added here as well, so the dialog exists and stays closed because of
    // the scene, not because it is missing.
    SceneManager::RegisterScene("TarvashiGameplay", [](Scene& scene) { AddShellObjects(scene); });
    SceneManager::LoadSceneNow("TarvashiGameplay");
    driver.Step();
    driver.PressKey(KeyCode::Escape);
    EXPECT_FALSE(DialogPopup::Instance->IsActive());
}

TEST_F(PopupTest, OnePressIsHandledOnceAcrossScenes) {
    LoadMenu();
    // The menu has a manager and the surviving dialog has one: the quit dialog opens once
    // and the same press does not answer it at once.
    driver.PressKey(KeyCode::Escape);
    driver.StepSeconds(0.5f);
    // Had the second manager also handled the press, it would have answered No and the dialog
    // would be closed by now.
    EXPECT_TRUE(DialogPopup::Instance->IsActive());
}

} // namespace
