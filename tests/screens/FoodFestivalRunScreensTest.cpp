// Draws a festival run in each kitchen offscreen, opened on top of the main menu as the
// festival menu opens it: the start popup with the milestones, the shift with its header,
// and the time-over question. The pictures go to the build's test-outputs folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "Models/EnumNames.h"
#include "Models/Startup.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "festival/FoodFestivalFinishRunPopup.h"
#include "festival/FoodFestivalGameplayManager.h"
#include "festival/FoodFestivalManager.h"
#include "scenes/SceneRegistry.h"
#include "shell/DialogPopup.h"
#include "shell/LocalizationManager.h"
#include "state/Configs/UpgradesConfig.h"
#include "state/GameplayConfigsManager.h"
#include "state/GeneralResourcesManager.h"
#include "tests/festival/RunTestSupport.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/support/EngineTest.h"

namespace {

using Pelmora::Models::Stage;

// Fixture that starts the whole game as a player would: start-up data, every scene registered,
// then the Loading scene, from which the test waits for the main menu. Save draws a picture with
// the fixture's own renderer and then runs the layout check, which draws again with its own
// renderers, so each saved state is also a checked one.
class FoodFestivalRunScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each frame moves the game on by 0.05 s, so one game second takes 20 frames however fast
        // the machine is.
        driver.SetFixedDelta(0.05f);
        Pelmora::Models::Startup::Initialize();
        RegisterAllScenes();
        engine::SceneManager::LoadSceneNow("Loading");
        outputs = PELMORA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(outputs);
        ASSERT_TRUE(offscreen.isReady());
    }
    std::string Output(const std::string& name) const { return (outputs / name).string(); }
    // The file name also serves as the screen's name in a layout failure, which leads straight to
    // the picture. Both checks are non-fatal, so one bad screen does not stop the later ones.
    void Save(const std::string& name) {
        offscreen.Draw();
        EXPECT_TRUE(offscreen.SavePng(Output(name)));
        screens::ExpectLayoutOk(layout, name);
    }

    std::filesystem::path outputs;
    engine::sdl::OffscreenRenderer offscreen;
    screens::LayoutCheck layout;
};

// Goes through four kitchens in two languages. Each kitchen saves its running shift; Tarvashi also
// saves the start popup, the progress bar, the time-over question and the results.
TEST_F(FoodFestivalRunScreensTest, EachKitchenRunsAFestivalShift) {
    ASSERT_TRUE(driver.StepUntil([] { return engine::SceneManager::IsSceneLoaded("MainMenu"); }, 3000));
    driver.Step(10);
    // Set after the loading has reached the menu, so the header shows these amounts and not what
    // start-up put there.
    GeneralResourcesManager::Initialize(500, 20);
    for (int language : {0, 1}) {
        LocalizationManager::SetLanguage(language);
        const std::string suffix = language == 0 ? "" : "-english";
        for (Stage stage : {Stage::Tarvashi, Stage::Kababi, Stage::Pastry, Stage::Pizza}) {
            const std::string name = Pelmora::Models::EnumName(stage);
            SCOPED_TRACE(name + suffix);
            // A new festival for each round, so the stage, orders and levels changed below do not
            // carry over to the next kitchen.
            Pelmora::Models::FoodFestival festival = runtest::TarvashiFestival();
            festival.Stage = stage;
            // A short starting time lets the time-over question come within the wait further down.
            festival.FoodFestivalConfig->GameplayInitialTime = 12;
            // Orders of the stage's own dishes: its level tables name them.
            if (stage != Stage::Tarvashi) {
                const std::vector<std::vector<std::string>> orders =
                    stage == Stage::Kababi
                        ? std::vector<std::vector<std::string>>{{"Rice", "KababKoobideh"}, {"Doogh"}}
                    : stage == Stage::Pastry
                        ? std::vector<std::vector<std::string>>{{"CakeMold", "CakeBase", "Cherry"}, {"Tea"}}
                        : std::vector<std::vector<std::string>>{{"BreadRound", "Sauce", "Cheese"}, {"Soda"}};
                // Each tier gets the same orders, so whichever tier the run picks asks for dishes
                // of this stage.
                for (auto& tier : *festival.FoodFestivalConfig->OrderTiers) {
                    tier.Orders = orders;
                }
            }
            if (stage != Stage::Tarvashi) {
                // Every item of the stage's catalogue at its first level.
                auto catalogue = GameplayConfigsManager::ReadFile<Pelmora::Models::UpgradesConfig>(
                    {name, name + "Upgrades"});
                // A fatal failure here ends the whole test, so the kitchens after this one are not
                // drawn either.
                ASSERT_TRUE(catalogue);
                std::vector<Pelmora::Models::FoodFestivalItemInitialLevel> levels;
                for (const auto& item : catalogue->KitchenEquipment) {
                    levels.push_back({std::optional<std::string>(item.Name), 0});
                }
                for (const auto& food : catalogue->Food) {
                    levels.push_back({std::optional<std::string>(food.Name), 0});
                }
                // Replaces the list that came with the Tarvashi festival, whose items belong to
                // another kitchen.
                festival.FoodFestivalConfig->ItemsInitialLevels = levels;
            }
            // The scene load below takes just a scene name, so the festival has to be in this
            // static field first.
            FoodFestivalManager::FoodFestivalData = festival;
            if (!engine::SceneManager::IsSceneLoaded("MainMenu")) {
                engine::SceneManager::LoadSceneNow("MainMenu");
                driver.Step(3);
            }
            // Additive keeps the main menu loaded underneath, the state in which a player opens a
            // run.
            engine::SceneManager::LoadSceneAsync(name + "FoodFestival", engine::LoadSceneMode::Additive);
            // The start popup, halfway through its bob.
            ASSERT_TRUE(driver.StepUntil(
                [] {
                    // The instance is tested first because it may still be null while the scene
                    // loads. A difficulty level with a value shows that the run has been set up,
                    // not merely that its manager exists.
                    return FoodFestivalGameplayManager::Instance &&
                           FoodFestivalGameplayManager::Instance->currentDifficultyLevel().has_value();
                },
                400));
            driver.StepSeconds(1.0f);
            if (stage == Stage::Tarvashi) {
                Save("festival-start-" + name + suffix + ".png");
            }
            ASSERT_TRUE(driver.StepUntil([] { return FoodFestivalGameplayManager::IsInGameplay; }, 400));
            driver.StepSeconds(3.0f); // the header slides in, customers come to their spots
            Save("festival-run-" + name + suffix + ".png");
            if (stage == Stage::Tarvashi) {
                // Three served customers' seconds land: the bar at half the goal, its first
                // milestone reached.
                auto* header = FoodFestivalGameplayManager::Instance->_headerManager.get();
                // Adds 2 three times, 6 in all. The two expectations below pin the result from
                // both sides: the first milestone is reached and the second is not.
                for (int i = 0; i < 3; ++i) {
                    header->IncreaseTime(2, true, {});
                }
                driver.StepSeconds(2.2f);
                Save("festival-run-progress" + suffix + ".png");
                EXPECT_TRUE(header->_milestones[0]->IsReached());
                EXPECT_FALSE(header->_milestones[1]->IsReached());
                ASSERT_TRUE(driver.StepUntil(
                    [] { return FoodFestivalGameplayManager::Instance->isTimeOverPending(); }, 1000));
                driver.StepSeconds(0.6f);
                Save("festival-time-over" + suffix + ".png");
                ASSERT_TRUE(DialogPopup::Instance);
                // Answering no declines to go on, which leads to the results. The 2.8 s after it
                // let them open before they are saved and expected to be active.
                DialogPopup::Instance->OnNoButtonClick();
                driver.StepSeconds(2.8f);
                Save("festival-finish" + suffix + ".png");
                EXPECT_TRUE(FoodFestivalGameplayManager::Instance->_finishRunPopup->_popup->IsActive());
            }
            // The flag is static and outlives the scene. Left true, it could satisfy the next
            // kitchen's wait for gameplay at once, and the shift would be saved with the start
            // popup still up.
            FoodFestivalGameplayManager::IsInGameplay = false;
            engine::SceneManager::LoadSceneNow("MainMenu");
            driver.Step(3);
        }
    }
}

} // namespace
