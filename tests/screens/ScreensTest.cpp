// Draws real scenes offscreen, writes them as PNG files to the build's test-outputs
// folder for a person to look at, and checks a few pixels a player would notice.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "Models/Startup.h"
#include "scenes/SceneRegistry.h"
#include "shell/DialogPopup.h"
#include "engine/Scene.h"
#include "engine/Graphic.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "gameplay/kitchen/Cookable.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelSelectionPopup.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/MainMenuManager.h"
#include "shell/LocalizationManager.h"
#include "shell/PauseMenu.h"
#include "shell/Popup.h"
#include "state/PlayerPrefsManager.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;

float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

// The shown pictures and texts of a scene's canvases that run past an edge of the
// 1080x1920 screen, by name. Screen-sized layers (backgrounds, overlays) and what a mask
// clips (the scroll lists) are left out: their edges are meant to reach the screen's.
std::vector<std::string> CutAtAnEdge(const std::string& sceneName) {
    std::vector<std::string> cut;
    engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
    if (!scene) {
        return {"no scene " + sceneName};
    }
    constexpr float Slack = 4;
    for (auto& root : scene->roots()) {
        for (auto* graphic : root->GetComponentsInChildren<engine::Graphic>()) {
            if (graphic->isWorldSpace() || !graphic->enabled() || graphic->EffectiveAlpha() <= 0.01f ||
                !graphic->canvas()) {
                continue;
            }
            if (graphic->gameObject().GetComponentInParent<engine::RectMask2D>()) {
                continue;
            }
            const engine::Rect r = graphic->rectTransform()->screenRect();
            if (r.width >= 1080 - Slack && r.height >= 1920 - Slack) {
                continue;
            }
            if (r.x < -Slack || r.y < -Slack || r.x + r.width > 1080 + Slack || r.y + r.height > 1920 + Slack) {
                cut.push_back(graphic->gameObject().parent() ? graphic->gameObject().parent()->name() + "/" +
                                                                   graphic->gameObject().name()
                                                             : graphic->gameObject().name());
            }
        }
    }
    return cut;
}

class ScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Pelmora::Models::Startup::Initialize();
        RegisterAllScenes();
        engine::SceneManager::LoadSceneNow("Loading");
        outputs = PELMORA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(outputs);
        ASSERT_TRUE(offscreen.isReady());
    }
    std::string Output(const std::string& name) const { return (outputs / name).string(); }

    std::filesystem::path outputs;
    engine::sdl::OffscreenRenderer offscreen;
    screens::LayoutCheck layout;
};

TEST_F(ScreensTest, LoadingScreenShowsItsBackgroundSpinnerAndVersion) {
    // With a network the start-up waits 5 s for the server, so the loading screen stays.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    driver.Step(3);
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("loading.png")));
    Color background = offscreen.PixelAt({540, 1800});
    EXPECT_NEAR(background.r, 0.98f, 0.02f);
    EXPECT_NEAR(background.g, 0.82f, 0.02f);
    EXPECT_NE(offscreen.PixelAt({540, 660}), background) << "the spinner";
    // Somewhere along the version text's line the dark text shows.
    float darkest = 1;
    for (float x = 480; x <= 600; x += 2) {
        darkest = std::min(darkest, Brightness(offscreen.PixelAt({x, 80})));
    }
    EXPECT_LT(darkest, 0.6f) << "the version text";
}

TEST_F(ScreensTest, DialogWithAPersianSentenceAndANumberDimsWhatIsBelow) {
    driver.Step(3);
    offscreen.Draw();
    Color before = offscreen.PixelAt({540, 1800});
    ASSERT_TRUE(DialogPopup::Instance);
    DialogPopup::Instance->ShowMessageWithOKButton(DialogPopupIcon::ZividuVidod, nullptr, "dialog_popup_quit_title",
                                                   "ingame_notification_restaurant_item_upgrade_description",
                                                   {"صندلی", "12"});
    driver.Step(40);  // past the 0.4 s opening
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("dialog-persian-number.png")));
    screens::ExpectLayoutOk(layout, "dialog");
    EXPECT_LT(Brightness(offscreen.PixelAt({540, 1800})), Brightness(before) * 0.7f) << "the overlay dims";
}

// The menu, each stage's level map and each kitchen in play, reached the way a player
// does (the start-up scene offline, the menu's stage button, the map's first level):
// customers walk in and wait with their orders, the stations stand on the counter in front
// of the room, and food cooks, is ready or burnt.
TEST_F(ScreensTest, MenuStagesAndEachKitchenInPlay) {
    using Pelmora::Models::Stage;
    ASSERT_TRUE(driver.StepUntil([] { return engine::SceneManager::IsSceneLoaded("MainMenu"); }, 3000));
    driver.Step(30);
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("menu.png")));
    screens::ExpectLayoutOk(layout, "menu");
    driver.StepSeconds(1.5f);  // the header's slide in
    EXPECT_EQ(CutAtAnEdge("MainMenu"), std::vector<std::string>{});
    const std::pair<Stage, const char*> stages[] = {
        {Stage::Kababi, "Kababi"}, {Stage::Tarvashi, "Tarvashi"}, {Stage::Pastry, "Pastry"}, {Stage::Pizza, "Pizza"}};
    // Each in Persian, then in English.
    for (int language : {0, 1}) {
        LocalizationManager::SetLanguage(language);
        const std::string suffix = language == 0 ? "" : "-english";
        for (const auto& [stage, name] : stages) {
            SCOPED_TRACE(std::string(name) + suffix);
            const std::string stageName = name;
            if (!MainMenuManager::Instance) {
                engine::SceneManager::LoadSceneNow("MainMenu");
                driver.Step(3);
            }
            ASSERT_TRUE(MainMenuManager::Instance);
            MainMenuManager::Instance->LoadStageScene(stage, Pelmora::Models::OutroPage::LevelSelection);
            ASSERT_TRUE(driver.StepUntil([&] { return engine::SceneManager::IsSceneLoaded(stageName); }, 600));
            driver.Step(40);
            offscreen.Draw();
            EXPECT_TRUE(offscreen.SavePng(Output("stage-" + stageName + suffix + ".png")));
            screens::ExpectLayoutOk(layout, "stage " + stageName);
            EXPECT_EQ(CutAtAnEdge(stageName), std::vector<std::string>{});
            LevelSelectionPopup* map = nullptr;
            for (auto& root : engine::SceneManager::GetSceneByName(stageName)->roots()) {
                if (auto* found = root->GetComponentInChildren<LevelSelectionPopup>(true)) {
                    map = found;
                }
            }
            ASSERT_TRUE(map && !map->_levels.empty() && map->_levels[0]);
            map->_levels[0]->OnPlayButtonClick();
            const std::string gameplay = stageName + "Gameplay";
            ASSERT_TRUE(driver.StepUntil([&] { return engine::SceneManager::IsSceneLoaded(gameplay); }, 600));
            // The kitchen itself is the picture: its tutorials count as seen.
            for (auto& root : engine::SceneManager::GetSceneByName(gameplay)->roots()) {
                if (auto* tutorials = root->GetComponentInChildren<TutorialManager>(true)) {
                    for (auto& tutorial : tutorials->_tutorials) {
                        PlayerPrefsManager::SetInt(tutorial->SeenFlagKey(), 1);
                    }
                }
            }
            ASSERT_TRUE(driver.StepUntil([] { return GameplayManager::IsInGameplay; }, 600));
            driver.StepSeconds(0.6f);
            offscreen.Draw();
            EXPECT_TRUE(offscreen.SavePng(Output("kitchen-" + stageName + suffix + "-arriving.png")));
            driver.StepSeconds(7);  // the start popup closes, customers come to their spots
            engine::Scene* kitchen = engine::SceneManager::GetSceneByName(stageName + "Gameplay");
            ASSERT_TRUE(kitchen);
            std::vector<CookingAppliance*> appliances;
            for (auto& root : kitchen->roots()) {
                for (auto* a : root->GetComponentsInChildren<CookingAppliance>(true)) {
                    appliances.push_back(a);
                }
            }
            for (size_t i = 0; i < appliances.size(); ++i) {
                if (!appliances[i]->_cookables.empty() && appliances[i]->gameObject().activeInHierarchy()) {
                    appliances[i]->StartCooking(static_cast<int32_t>(i % appliances[i]->_cookables.size()));
                }
            }
            driver.StepSeconds(1);
            // One shows its food burnt, one ready, the rest keep cooking.
            for (size_t i = 0; i < appliances.size() && i < 2; ++i) {
                for (auto& cookable : appliances[i]->_cookables) {
                    if (cookable && cookable->gameObject().activeSelf()) {
                        (i == 0 ? cookable->_onBurntEvent : cookable->_onReadyEvent).Invoke();
                    }
                }
            }
            offscreen.Draw();
            EXPECT_TRUE(offscreen.SavePng(Output("kitchen-" + stageName + suffix + ".png")));
            screens::ExpectLayoutOk(layout, "kitchen " + stageName);
            EXPECT_EQ(CutAtAnEdge(gameplay), std::vector<std::string>{});
            if (stage == Stage::Kababi) {
                // The pause menu, then the level running out of time to its finish popup.
                engine::GameObject* pause = nullptr;
                for (auto& root : kitchen->roots()) {
                    if (auto* found = root->GetComponentInChildren<PauseMenu>(true)) {
                        pause = found->gameObject().parent();
                    }
                }
                ASSERT_TRUE(pause && pause->GetComponent<Popup>());
                pause->GetComponent<Popup>()->EnablePopup();
                driver.StepSeconds(0.6f);
                offscreen.Draw();
                EXPECT_TRUE(offscreen.SavePng(Output("popup-pause" + suffix + ".png")));
                screens::ExpectLayoutOk(layout, "pause menu");
                pause->GetComponent<Popup>()->DisablePopup();
                driver.StepSeconds(45);
                offscreen.Draw();
                EXPECT_TRUE(offscreen.SavePng(Output("popup-level-finish" + suffix + ".png")));
                screens::ExpectLayoutOk(layout, "level finish popup");
                auto centreX = [&](const std::string& name) {
                    engine::GameObject* found = nullptr;
                    for (auto& root : kitchen->roots()) {
                        root->VisitHierarchy(true, [&](const engine::GameObject& go) {
                            if (!found && go.name() == name) found = const_cast<engine::GameObject*>(&go);
                        });
                    }
                    EXPECT_NE(found, nullptr) << name;
                    return found ? found->GetComponent<engine::RectTransform>()->screenRect().Center().x : 0.0f;
                };
                // Its rows read from the right in Persian: each label on the right of its figure.
                if (language == 0) {
                    EXPECT_GT(centreX("level_finish_popup_money_label"), centreX("level_finish_popup_money_value"));
                } else {
                    EXPECT_LT(centreX("level_finish_popup_money_label"), centreX("level_finish_popup_money_value"));
                }
            }
            GameplayManager::IsInGameplay = false;
            GameplayManager::LevelConfig.reset();
            engine::SceneManager::LoadSceneNow("MainMenu");
            driver.Step(3);
        }
    }
    // The same menu and a dialog in English.
    LocalizationManager::SetLanguage(1);
    driver.Step(3);
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("menu-english.png")));
    screens::ExpectLayoutOk(layout, "menu");
    ASSERT_TRUE(DialogPopup::Instance);
    DialogPopup::Instance->ShowMessageWithOKButton(DialogPopupIcon::GiftBox, nullptr, "dialog_popup_quit_title",
                                                   "ingame_notification_restaurant_item_upgrade_description",
                                                   {"Chairs", "12"});
    driver.Step(40);
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("dialog-english.png")));
    screens::ExpectLayoutOk(layout, "dialog");
}

} // namespace
