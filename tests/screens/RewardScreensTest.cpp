// The menu's reward and social popups that need no server (rate-us and the no-internet
// popups), drawn offscreen in both languages for a person to look at (test outputs).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "menu/RateUsPopup.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShellObjects.h"
#include "shell/LocalizationManager.h"
#include "shell/InGameNotificationManager.h"
#include "shell/Popup.h"
#include "shell/RewardPopup.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/support/EngineTest.h"

namespace {

// Opens one popup at a time in the freshly loaded menu, lets it animate, draws it, saves a PNG,
// runs the layout check and closes it before the next. The whole round runs once per language, and
// the test's steps share one driver, one offscreen renderer and one layout checker. SetUp puts the
// managers' state in place and registers the scenes first, since the test body loads the menu
// straight away.
class RewardScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameplayConfigsManager::Initialize();
        GameplayProgressManager::Initialize();
        GeneralResourcesManager::Initialize(300, 12);
        LevelUpManager::Initialize(4, 10);
        GameplayActionsManager::Initialize();
        RegisterAllScenes();
        outputs = PELMORA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(outputs);
        // A fatal failure in SetUp makes googletest skip the test body, so nothing is drawn on a
        // renderer that isn't ready.
        ASSERT_TRUE(offscreen.isReady());
    }
    // Searches the roots of all loaded scenes by object name and returns the first match that
    // carries a Popup, or null when there is none, so callers must check.
    static Popup* PopupNamed(const std::string& name) {
        Popup* found = nullptr;
        for (auto* scene : engine::SceneManager::AllLoadedScenes()) {
            for (auto& root : scene->roots()) {
                root->VisitHierarchy(true, [&](const engine::GameObject& go) {
                    // The walk runs on after a match, so the !found test keeps a later object of
                    // the same name from replacing the first. A match without a Popup leaves found
                    // null and the search open.
                    if (!found && go.name() == name) found = go.GetComponent<Popup>();
                });
            }
        }
        return found;
    }
    std::filesystem::path outputs;
    engine::sdl::OffscreenRenderer offscreen;
    screens::LayoutCheck layout;
};

TEST_F(RewardScreensTest, RateUsAndTheNoInternetPopups) {
    for (int language : {0, 1}) {
        // Loading again for each language gives the second pass a new menu, so popups have to be
        // looked up anew and not kept from the first pass.
        engine::SceneManager::LoadSceneNow("MainMenu");
        AddShellObjects(*engine::SceneManager::SceneForNewObjects());
        LocalizationManager::SetLanguage(language);
        driver.StepSeconds(1.5f);
        for (const char* name : {"RateUsPopup", "DailyRewardNoInternetPopup", "LeaderboardNoInternetPopup",
                                 "ProfileNoInternetPopup", "RewardCodePopup"}) {
            SCOPED_TRACE(name);
            Popup* popup = PopupNamed(name);
            // An ASSERT leaves the whole test, so one missing popup also ends the remaining names
            // and languages.
            ASSERT_NE(popup, nullptr);
            offscreen.Draw();
            // Sampled while the popup is still closed. The later check only asks that this pixel,
            // near the middle of the screen, has changed, so it needs no knowledge of the panel's
            // colour.
            const engine::Color before = offscreen.PixelAt({540, 1000});
            popup->EnablePopup();
            driver.StepSeconds(0.6f);
            offscreen.Draw();
            // Language 0 ends the name in -fa and 1 in -en, so RateUsPopup gives
            // RateUsPopup-fa.png and then RateUsPopup-en.png, and neither pass overwrites the
            // other.
            EXPECT_TRUE(offscreen.SavePng(
                (outputs / (std::string(name) + (language == 0 ? "-fa" : "-en") + ".png")).string()));
            screens::ExpectLayoutOk(layout, name);
            EXPECT_NE(offscreen.PixelAt({540, 1000}), before) << "the popup's panel is drawn";
            popup->DisablePopup();
            // Time for the closing to play out: the next popup's "before" pixel must not be taken
            // from this one's panel.
            driver.StepSeconds(0.6f);
        }
        // The welcome-back gift: its two-line greeting between the title and the rewards.
        ASSERT_TRUE(RewardPopup::Instance);
        RewardPopup::Instance->Initialize(RewardPopupIcon::WelcomeBackReward, 250, 5,
                                          "reward_popup_welcome_back_reward_title",
                                          "reward_popup_welcome_back_reward_description", nullptr, false);
        driver.StepSeconds(0.8f);
        offscreen.Draw();
        EXPECT_TRUE(offscreen.SavePng((outputs / (std::string("welcome-back") + (language == 0 ? "-fa" : "-en") + ".png")).string()));
        screens::ExpectLayoutOk(layout, "welcome-back reward popup");
        RewardPopup::Instance->_popup->DisablePopup();
        driver.StepSeconds(0.6f);
        // The longest achievement's toast: its description on two lines inside the box.
        ASSERT_TRUE(InGameNotificationManager::Instance);
        InGameNotificationManager::Instance->ShowNotification(InGameNotificationIcon::Achievement, 0,
                                                              "achievement_7_title", "achievement_7_description");
        driver.StepSeconds(1.0f);
        offscreen.Draw();
        EXPECT_TRUE(offscreen.SavePng((outputs / (std::string("toast-achievement") + (language == 0 ? "-fa" : "-en") + ".png")).string()));
        screens::ExpectLayoutOk(layout, "achievement toast");
        // No call here closes the toast. Five seconds simply pass before the next language loads
        // the menu again.
        driver.StepSeconds(5.0f);
    }
}

} // namespace
