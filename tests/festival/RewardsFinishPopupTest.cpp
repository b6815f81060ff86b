// The run's results popup in a small scene of its own: texts, the rewards or the line
// saying there were none, the raw-material rows with their pictures, and Continue.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/TextureStore.h"
#include "festival/FoodFestivalFinishRunPopup.h"
#include "festival/FoodFestivalManager.h"
#include "scenes/FoodFestivalRunPopups.h"
#include "shell/BackButtonManager.h"
#include "shell/ImageAssetManager.h"
#include "shell/LocalizeRtlText.h"
#include "tests/festival/RewardsTestSupport.h"
#include "tests/shell/ImageAssetPictures.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/HttpStub.h"

using namespace engine;
using namespace Pelmora::Models;
using namespace rewardstest;
using Rarity = FoodFestivalRawMaterialRarity;

namespace {

constexpr const char* RunSceneName = "PizzaFoodFestival";

// Builds the popup directly on a bare canvas, so the tests hand it a finished run without playing
// one. The two scenes are registered with builders of their own, which keeps the real menu out and
// lets the tests count how often it is loaded.
class RewardsFinishPopupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene(RunSceneName, [](Scene&) {});
        // The builder runs once per load of the menu, so menuLoads tells a single load from a
        // repeated one.
        SceneManager::RegisterScene(FoodFestivalFinishRunPopup::MainMenuSceneName, [this](Scene&) { ++menuLoads; });
        // Loaded before anything is created, so that the canvas and popup belong to the run's
        // scene and leaving it can be checked later.
        SceneManager::LoadSceneNow(RunSceneName);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        popup = BuildFoodFestivalFinishRunPopup(canvas);
        // Needed by the back key test, where Escape has to reach the popup through this manager.
        GameObject::Create("BackButtonManager")->AddComponent<BackButtonManager>();
        // Two raw materials with a capacity of 10 each. The milestone list is empty because the
        // tests write the rewards into the run themselves instead of having them generated.
        HoldFestival({RawMaterial(2, Rarity::Common, 10, "Flour"), RawMaterial(5, Rarity::Rare, 10, "Saffron")}, {});
        // The pictures come from the local stub.
        for (auto& rawMaterial : *FoodFestivalManager::FoodFestivalData->FoodFestivalConfig->RawMaterials) {
            // The loop variable is a reference, so the address is written into the held festival,
            // where the popup's rows find it. Each id gets a path of its own although the picture
            // served is the same.
            rawMaterial.ImageUrl = stub.Url("/raw" + std::to_string(rawMaterial.Id) + ".png");
            stub.Set("/raw" + std::to_string(rawMaterial.Id) + ".png", {200, imagetest::SolidPng(4, 4, 0x20C040FFu)});
        }
    }

    // The total time is in seconds. Coins and gems are plain amounts, where 0 means that none were
    // won.
    static FoodFestivalFinishRun Run(int32_t served, int32_t totalTime, std::vector<FoodFestivalRawMaterialCount> raw,
                                     int32_t coins, int32_t gems) {
        FoodFestivalFinishRun run;
        run.FestivalID = 7;
        run.ServedCustomers = served;
        run.TotalTime = totalTime;
        run.RawMaterialRewards = std::move(raw);
        run.CoinReward = coins;
        run.GemReward = gems;
        return run;
    }

    // Frames a little real time apart (downloads run in real time) until the condition holds.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            // Gives up with false so that a download that never ends fails the test instead of
            // hanging it. The condition is tested before the clock, so one that already holds
            // returns without stepping a frame.
            if (std::chrono::steady_clock::now() > until) return false;
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A null reference counts as not shown. Only the object's own active flag is read, so an
    // object under an inactive parent still counts as shown.
    static bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }
    // The popup's list can also hold rows that are switched off, so its size says nothing about
    // what is visible. The active rows are returned in list order, which the order checks rely on.
    std::vector<FoodFestivalFinishRunPopupRawMaterial*> ShownRows() const {
        std::vector<FoodFestivalFinishRunPopupRawMaterial*> rows;
        for (auto* row : popup->_rawMaterials) {
            if (row->_object->activeSelf()) rows.push_back(row);
        }
        return rows;
    }

    testsupport::HttpStub stub;
    FoodFestivalFinishRunPopup* popup = nullptr;
    int menuLoads = 0;
};

// Whole hours are dropped: 3675 is one hour and 75 seconds and reads 01:15, just like 75. A
// negative time reads as 00:00 rather than with a minus sign.
TEST(FoodFestivalFinishRunTime, MinutesAndSecondsOfTheHour) {
    const std::pair<int32_t, const char*> cases[] = {{0, "00:00"},    {59, "00:59"},    {75, "01:15"},
                                                     {3599, "59:59"}, {3600, "00:00"}, {3675, "01:15"},
                                                     {-5, "00:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(FoodFestivalFinishRunPopup::FormatTotalTime(seconds), text) << seconds;
    }
}

TEST_F(RewardsFinishPopupTest, ShowsTheRunAndItsRewardsInOrderWithTheirPictures) {
    // The first argument is the number of customers not served; the run itself carries only the
    // served ones. Raw material 5 is put before 2, the reverse of the festival's own order, so the
    // rows show which of the two orders is followed.
    popup->Initialize(3, Run(25, 75, {{5, 4}, {2, 1}}, 120, 0));
    // Lets the popup finish opening before its state is read.
    driver.Step(30);
    EXPECT_TRUE(popup->_popup->IsActive());
    EXPECT_EQ(popup->_servedCustomersText->text, "25");
    EXPECT_EQ(popup->_notServedCustomersText->text, "3");
    EXPECT_EQ(popup->_totalTimeText->text, "01:15");

    EXPECT_TRUE(Shown(popup->_rewardsObject));
    EXPECT_TRUE(Shown(popup->_winParticles));
    EXPECT_TRUE(Shown(popup->_rewardsTitleObject));
    EXPECT_FALSE(Shown(popup->_noRewardsTextObject));
    EXPECT_TRUE(Shown(popup->_coinRewardObject));
    EXPECT_EQ(popup->_coinRewardAmountText->text, "120");
    // Zero gems hide the gem row altogether instead of showing an amount of 0.
    EXPECT_FALSE(Shown(popup->_gemRewardObject));

    const auto rows = ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->_name->Text(), "Saffron");
    EXPECT_EQ(rows[0]->_amountText->text, "4");
    EXPECT_EQ(rows[1]->_name->Text(), "Flour");
    EXPECT_EQ(rows[1]->_amountText->text, "1");
    // The rows follow the coin and gem rows in the list, in the rewards' order.
    EXPECT_LT(popup->_gemRewardObject->GetSiblingIndex(), rows[0]->gameObject().GetSiblingIndex());
    EXPECT_LT(rows[0]->gameObject().GetSiblingIndex(), rows[1]->gameObject().GetSiblingIndex());

    // The pictures arrive some frames after the rows are filled. A sprite name alone is not
    // enough; the texture must also be in the store under that name.
    ASSERT_TRUE(StepUntil([&] { return !rows[0]->_image->sprite.empty() && TextureStore::Find(rows[0]->_image->sprite) &&
                                       TextureStore::Find(rows[1]->_image->sprite); }));
    // Both pictures have the same bytes, so different names show that a picture is kept by where
    // it came from and not by its content.
    EXPECT_NE(rows[0]->_image->sprite, rows[1]->_image->sprite);
}

// One kind of reward is enough to show the rewards, their title and the particles; the line saying
// there were none shows exactly when all are missing.
TEST_F(RewardsFinishPopupTest, WhichPartsShowFollowsTheRewards) {
    struct Case {
        const char* name;
        std::vector<FoodFestivalRawMaterialCount> raw;
        int32_t coins, gems;
        bool rewards, coin, gem;
        size_t rows;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, false, false, false, 0},
        {"coins only", {}, 40, 0, true, true, false, 0},
        {"gems only", {}, 0, 2, true, false, true, 0},
        {"raw materials only", {{2, 3}}, 0, 0, true, false, false, 1},
        {"everything", {{2, 3}, {5, 1}}, 10, 1, true, true, true, 2},
    };
    // All rows use the same popup without a new setup, so Initialize has to switch parts off as
    // well as on: the coins shown in the second case must be gone in the third.
    for (const Case& c : cases) {
        popup->Initialize(0, Run(12, 10, c.raw, c.coins, c.gems));
        EXPECT_EQ(Shown(popup->_rewardsObject), c.rewards) << c.name;
        EXPECT_EQ(Shown(popup->_winParticles), c.rewards) << c.name;
        EXPECT_EQ(Shown(popup->_rewardsTitleObject), c.rewards) << c.name;
        EXPECT_EQ(Shown(popup->_noRewardsTextObject), !c.rewards) << c.name;
        EXPECT_EQ(Shown(popup->_coinRewardObject), c.coin) << c.name;
        EXPECT_EQ(Shown(popup->_gemRewardObject), c.gem) << c.name;
        // Rows of an earlier showing are hidden again.
        EXPECT_EQ(ShownRows().size(), c.rows) << c.name;
    }
}

TEST_F(RewardsFinishPopupTest, TheRewardsShownAreTheRunsEvenWhenTheInventoryCapsThem) {
    // 8 held of a capacity of 10 and 4 won: the inventory holds 10, the run reports 4.
    FoodFestivalManager::RawMaterialsRemainingCount = {{5, 8}};
    FoodFestivalFinishRun run = Run(30, 200, {{5, 4}}, 0, 0);
    // Credits the run to the inventory before the popup is shown: 8 + 4 would be 12 and is cut to
    // 10. The reward list passed in must keep its 4, because the popup reads its amounts from
    // there.
    FoodFestivalManager::OnFinishRun(*run.RawMaterialRewards, run.ServedCustomers);
    EXPECT_EQ(FoodFestivalManager::InventoryCount(5), 10);
    ASSERT_EQ(run.RawMaterialRewards->size(), 1u);
    EXPECT_EQ(run.RawMaterialRewards->front().Count, 4);
    popup->Initialize(0, run);
    const auto rows = ShownRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->_amountText->text, "4");
}

TEST_F(RewardsFinishPopupTest, ContinueLoadsTheMainMenuAloneOnce) {
    popup->Initialize(0, Run(0, 60, {}, 0, 0));
    driver.Step(30);
    // Pressed twice with no frame in between, as a quick double tap would do. The first press has
    // to block the second by itself, since the scene change has had no frame to take the popup
    // away.
    popup->OnContinueButtonClick();
    popup->OnContinueButtonClick();
    driver.Step(5);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_TRUE(SceneManager::IsSceneLoaded(FoodFestivalFinishRunPopup::MainMenuSceneName));
    // The menu replaces the run's scene rather than being loaded on top of it.
    EXPECT_FALSE(SceneManager::IsSceneLoaded(RunSceneName));
}

TEST_F(RewardsFinishPopupTest, TheBackKeyPressesContinue) {
    popup->Initialize(0, Run(0, 60, {}, 0, 0));
    // Gives the popup time to open before the key is pressed.
    driver.Step(30);
    driver.PressKey(KeyCode::Escape);
    driver.Step(5);
    // The key leads to the same single menu load as the button, so leaving by either way ends the
    // run alike.
    EXPECT_EQ(menuLoads, 1);
}

} // namespace
