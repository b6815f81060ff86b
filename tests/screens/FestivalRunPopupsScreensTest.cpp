// The festival run's upgrade offer and results popups drawn offscreen in both languages
// for a person to look at (test outputs), and every picture they name drawn by the kit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "Models/EnumNames.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SpriteLibrary.h"
#include "festival/FoodFestivalFinishRunPopup.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"
#include "scenes/FoodFestivalRunPopups.h"
#include "shell/LocalizationManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayStaticData.h"
#include "tests/shell/ImageAssetPictures.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/HttpStub.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {

// Fixture for tests that build the run popups straight onto an empty canvas, with no kitchen
// behind them. SetUp loads the configs and prepares the output folder. A test that fills the
// popups calls HoldFestival before building them, since the festival reaches them through static
// data and not through arguments. StepUntil keeps frames running while the pictures served by the
// stub arrive.
class FestivalRunPopupsScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameplayConfigsManager::Initialize();
        outputs = PELMORA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(outputs);
        // A fatal failure in SetUp makes gtest skip the test body, so nothing is drawn with a
        // renderer that did not start.
        ASSERT_TRUE(offscreen.isReady());
    }

    // A held Kababi festival whose run starts every appliance at level 1 (the ash pot at its
    // maximum), with two raw materials pictured by the local stub.
    void HoldFestival() {
        FoodFestival festival;
        festival.ID = 3;
        festival.Stage = Stage::Kababi;
        festival.EndDateTimeString = "2026,12,31,0,0,0";
        FoodFestivalConfig config;
        std::vector<FoodFestivalRawMaterial> raw;
        const std::pair<const char*, uint32_t> materials[] = {{"زعفران", 0xE0A020FFu}, {"گوشت", 0xC03030FFu}};
        int id = 1;
        for (const auto& [name, colour] : materials) {
            FoodFestivalRawMaterial material;
            material.Id = id;
            material.Name = name;
            material.ImageUrl = stub.Url("/raw" + std::to_string(id) + ".png");
            // The answer is registered under the same path the material's ImageUrl was built from;
            // the two must change together. One solid colour per material lets a person tell the
            // two pictures apart.
            stub.Set("/raw" + std::to_string(id) + ".png", {200, imagetest::SolidPng(16, 16, colour)});
            material.Capacity = 20;
            raw.push_back(material);
            ++id;
        }
        config.RawMaterials = raw;
        std::vector<FoodFestivalItemInitialLevel> levels;
        for (const auto& [name, level] :
             std::vector<std::pair<std::string, int>>{{"Brazier", 1}, {"RicePot", 0}, {"Furnace", 2}, {"AshPot", 3}}) {
            FoodFestivalItemInitialLevel entry;
            entry.Name = name;
            entry.Level = level;
            levels.push_back(entry);
        }
        config.ItemsInitialLevels = levels;
        festival.FoodFestivalConfig = config;
        // Copied into static data, so the festival outlives the locals of this function.
        FoodFestivalManager::FoodFestivalData = festival;
        GameplayStaticData::InitializeDataForFoodFestival(festival);
    }

    // Steps frames until the condition holds. The limit is real time, not game time, because
    // picture requests take real time to answer. A condition that already holds returns true
    // without a single step, and the condition is tested before the clock, so a result that
    // arrives in the last round still counts.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Members are destroyed in reverse order, so the stub declared first outlives the renderer and
    // the layout check.
    testsupport::HttpStub stub;
    std::filesystem::path outputs;
    sdl::OffscreenRenderer offscreen;
    screens::LayoutCheck layout;
};

// Saves three pictures per language, six in all: the upgrade offer, the results with two dishes,
// and the results with none.
TEST_F(FestivalRunPopupsScreensTest, TheUpgradeOfferAndTheResultsInBothLanguages) {
    HoldFestival();
    for (int language : {0, 1}) {
        const std::string suffix = language == 0 ? "-fa" : "-en";
        // The scene's builder is empty, so the test makes all the objects itself. Each language
        // gets its own scene name and newly built popups, and the language is set before they are
        // built.
        SceneManager::RegisterScene("FestivalPopups" + suffix, [](Scene&) {});
        SceneManager::LoadSceneNow("FestivalPopups" + suffix);
        LocalizationManager::SetLanguage(language);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
        canvas->AddComponent<Canvas>();
        auto* upgrade = BuildFoodFestivalUpgradePopup(canvas, Stage::Kababi);
        auto* finish = BuildFoodFestivalFinishRunPopup(canvas);
        driver.Step();

        upgrade->Initialize();
        driver.StepSeconds(0.6f);
        offscreen.Draw();
        EXPECT_TRUE(offscreen.SavePng((outputs / ("festival-upgrade" + suffix + ".png")).string()));
        screens::ExpectLayoutOk(layout, "festival upgrade popup");
        // Clicked after the offer has been saved and checked, so the picture shows it untouched.
        // The steps that follow give the popup time to react before the results are opened.
        upgrade->_upgradeOptions.front()->OnUpgradeButtonClick();
        driver.StepSeconds(0.6f);

        FoodFestivalFinishRun run;
        run.ServedCustomers = 27;
        run.TotalTime = 195;
        // Two rewards, matching the two materials of HoldFestival; the wait below counts on
        // exactly two items.
        run.RawMaterialRewards = std::vector<FoodFestivalRawMaterialCount>{{1, 3}, {2, 1}};
        run.CoinReward = 150;
        run.GemReward = 2;
        finish->Initialize(4, run);
        // Pictures arrive some frames after Initialize. The wait ends once the second item has a
        // sprite that is neither empty nor the placeholder; without it the saved picture could
        // show placeholders. ASSERT also guards the later steps, which would otherwise go on with
        // half-filled results.
        ASSERT_TRUE(StepUntil([&] {
            return finish->_rawMaterials.size() == 2 && !finish->_rawMaterials[1]->_image->sprite.empty() &&
                   finish->_rawMaterials[1]->_image->sprite != "FoodFestivalRawMaterialPlaceholder";
        }));
        driver.StepSeconds(0.6f);
        offscreen.Draw();
        EXPECT_TRUE(offscreen.SavePng((outputs / ("festival-finish" + suffix + ".png")).string()));
        screens::ExpectLayoutOk(layout, "festival finish popup");

        FoodFestivalFinishRun empty;
        // An empty emplace makes the optional hold a list with no entries, which is a different
        // case from holding no list at all. The same popup is initialized a second time, so the
        // picture also shows whether the two dishes of the first run are gone.
        empty.RawMaterialRewards.emplace();
        empty.TotalTime = 60;
        finish->Initialize(9, empty);
        driver.StepSeconds(0.6f);
        offscreen.Draw();
        EXPECT_TRUE(offscreen.SavePng((outputs / ("festival-finish-empty" + suffix + ".png")).string()));
        screens::ExpectLayoutOk(layout, "festival finish popup, no dishes");
    }
}

// Every picture the popups of each stage's run name, the appliances' pictures per level
// included, is drawn by the manifest.
TEST_F(FestivalRunPopupsScreensTest, EveryPictureOfThePopupsIsDrawn) {
    SceneManager::RegisterScene("FestivalPopups", [](Scene&) {});
    SceneManager::LoadSceneNow("FestivalPopups");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    std::vector<std::string> names;
    for (Stage stage : {Stage::Tarvashi, Stage::Kababi, Stage::Pastry, Stage::Pizza}) {
        auto* upgrade = BuildFoodFestivalUpgradePopup(canvas, stage);
        EXPECT_FALSE(upgrade->_upgradeOptions.empty()) << EnumName(stage);
        for (const auto& option : upgrade->_upgradeOptions) {
            // Taken from the options' own lists, because the walk over the canvas below sees just
            // the one sprite each Image holds at that moment, not those of the other levels.
            names.insert(names.end(), option->_itemSprites.begin(), option->_itemSprites.end());
        }
    }
    BuildFoodFestivalFinishRunPopup(canvas);
    canvas->VisitHierarchy(true, [&](const GameObject& go) {
        for (auto* image : go.GetComponents<Image>()) {
            if (!image->sprite.empty()) names.push_back(image->sprite);
        }
    });
    // Keeps the loop below from passing with nothing to check. Names are not made unique, so this
    // counts entries, and a picture used twice counts twice.
    EXPECT_GT(names.size(), 30u);
    for (const auto& name : names) {
        EXPECT_TRUE(sdl::SpriteLibrary::Resolves(name)) << name;
    }
}

} // namespace
