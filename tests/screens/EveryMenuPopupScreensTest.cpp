// Every popup the menu holds (its own, the shop's and the app-wide ones), opened one at a
// time in Persian and in English and checked for what a player would notice: texts that do
// not fit or cannot be read, controls on top of each other, blank buttons, mixed scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShellObjects.h"
#include "shell/LocalizationManager.h"
#include "shell/Popup.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "tests/support/game/SeenTutorials.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/support/EngineTest.h"

namespace {

class EveryMenuPopupScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameplayConfigsManager::Initialize();
        GameplayProgressManager::Initialize();
        // Four-digit coins and a level with XP under way: the header's widest figures.
        GeneralResourcesManager::Initialize(125000, 1400);
        LevelUpManager::Initialize(4, 60);
        // The stages' tutorials seen: each popup is drawn on its own, not under a running one.
        testsupport::MarkMenuTutorialsSeen();
        GameplayActionsManager::Initialize();
        RegisterAllScenes();
        outputs = PELMORA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(outputs);
    }
    static std::vector<std::pair<std::string, Popup*>> Popups() {
        std::vector<std::pair<std::string, Popup*>> found;
        for (auto* scene : engine::SceneManager::AllLoadedScenes()) {
            for (auto& root : scene->roots()) {
                for (auto* popup : root->GetComponentsInChildren<Popup>(true)) {
                    found.emplace_back(popup->gameObject().name(), popup);
                }
            }
        }
        return found;
    }
    std::filesystem::path outputs;
    screens::LayoutCheck layout;
};

TEST_F(EveryMenuPopupScreensTest, EachPopupInBothLanguages) {
    engine::SceneManager::LoadSceneNow("MainMenu");
    AddShellObjects(*engine::SceneManager::SceneForNewObjects());
    for (int language : {0, 1}) {
        LocalizationManager::SetLanguage(language);
        driver.StepSeconds(3.5f);
        screens::ExpectLayoutOk(layout, "main menu");
        const auto popups = Popups();
        ASSERT_GT(popups.size(), 10u);
        for (const auto& [name, popup] : popups) {
            // Opened only with their caller's data: the bundle popup (drawn with a bundle by
            // the shop's screens test) and the platform's own account sheet.
            if (name == "ShopBundlePopup" || name == "GoogleSignInCard") {
                continue;
            }
            SCOPED_TRACE(name);
            popup->EnablePopup();
            driver.StepSeconds(0.8f);
            EXPECT_TRUE(layout.SavePng((outputs / ("every-" + name + (language == 0 ? "-fa" : "-en") + ".png")).string()));
            screens::ExpectLayoutOk(layout, name);
            popup->DisablePopup();
            driver.StepSeconds(0.8f);
        }
        // Rows, grids and calendars start at the reading side: in Persian the first of each
        // pair lies right of the second, in English left of it.
        const std::pair<std::string, std::string> readingOrder[][2] = {
            {{"Stages", "TarvashiCard"}, {"Stages", "KababiCard"}},
            {{"DailyRewardPopup", "Day1"}, {"DailyRewardPopup", "Day2"}},
            {{"CurrentPlayerRow", "Rank"}, {"CurrentPlayerRow", "Score"}},
        };
        // The player's own leaderboard row, shown as the open list shows it.
        Popup* leaderboard = nullptr;
        for (const auto& [name, popup] : popups) {
            if (name == "LeaderboardPopup") leaderboard = popup;
        }
        ASSERT_NE(leaderboard, nullptr);
        leaderboard->EnablePopup();
        auto* ownRow = testsupport::FindInLoadedScenes("CurrentPlayerRow");
        ASSERT_NE(ownRow, nullptr);
        ownRow->SetActive(true);
        driver.StepSeconds(0.8f);
        for (const auto& pair : readingOrder) {
            SCOPED_TRACE(pair[0].first + "/" + pair[0].second);
            auto* first = testsupport::FindInLoadedScenes(pair[0].first, pair[0].second);
            auto* second = testsupport::FindInLoadedScenes(pair[1].first, pair[1].second);
            ASSERT_TRUE(first && second);
            const float a = first->GetComponent<engine::RectTransform>()->screenRect().Center().x;
            const float b = second->GetComponent<engine::RectTransform>()->screenRect().Center().x;
            EXPECT_EQ(a > b, language == 0) << a << " vs " << b;
        }
        ownRow->SetActive(false);
        leaderboard->DisablePopup();
        driver.StepSeconds(0.8f);
    }
}

} // namespace
