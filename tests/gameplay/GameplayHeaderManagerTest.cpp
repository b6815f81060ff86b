#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "gameplay/level/GameplayHeaderManager.h"
#include "gameplay/level/GameplayHeaderStar.h"
#include "gameplay/level/GameplayManager.h"
#include "tests/gameplay/KitchenTest.h"

namespace {

using namespace engine;

// A header with its income text, bar and three stars, for targets 100, 200 and 300. With no
// particles the coins arrive at once; the bar's fill tween (0.5 s) still runs. The header
// is given a level result as the level loop changes it.
class GameplayHeaderManagerTest : public kitchentest::KitchenTest {
protected:
    GameplayHeaderManager* header = nullptr;
    LevelResult result;

    // A customer paid `coins` (a payment below 0 counts as none).
    void Gain(int32_t coins) {
        Change([&] { result.AddCustomer(true, coins, 0, 0); }, Vector3{});
    }
    // Food worth `coins` went into the trash bin.
    void ThrowAway(int32_t coins) {
        Change([&] { result.ThrowAway(coins); }, std::nullopt);
    }
    template <class F> void Change(F change, std::optional<Vector3> from) {
        const int32_t before = result.Income();
        change();
        header->OnResultChanged(result, LevelResultChange{result.Income() - before, from});
    }

    void SetUp() override {
        KitchenTest::SetUp();
        Pelmora::Models::LevelConfig level;
        level.CoinTargets = {100, 200, 300};
        GameplayManager::LevelConfig = level;
        GameObject* object = GameObject::Create("Header");
        header = object->AddComponent<GameplayHeaderManager>();
        header->_incomeCoinText = GameObject::Create("Income", object)->AddComponent<Text>();
        auto* bar = GameObject::Create("Bar", object)->AddComponent<Image>();
        bar->type = Image::Type::Filled;
        header->_incomeCoinBar = bar;
        for (int i = 0; i < 3; ++i) {
            GameObject* star = GameObject::Create("Star" + std::to_string(i + 1), object);
            star->AddComponent<GameplayHeaderStar>();
            star->SetActive(false);
            header->_stars.emplace_back(star);
        }
        driver.Step(1);
    }
    void TearDown() override {
        KitchenTest::TearDown();
    }

    std::vector<bool> Stars() const {
        std::vector<bool> shown;
        for (auto& star : header->_stars) {
            shown.push_back(star->activeSelf());
        }
        return shown;
    }
    float Fill() const { return header->_incomeCoinBar->fillAmount; }
    void FinishFill() { driver.StepSeconds(GameplayHeaderManager::FillSeconds + 0.1f); }
};

TEST_F(GameplayHeaderManagerTest, TheBarReachesEachStarMarkExactlyAtItsTarget) {
    struct Case {
        int32_t income;
        float fill;
    };
    const Case cases[] = {{50, 0.325f},   {100, 0.65f}, {150, 0.7375f}, {200, 0.825f},
                          {250, 0.9125f}, {300, 1.0f},  {350, 1.0f}};
    EXPECT_FLOAT_EQ(header->GetFillAmount(), 0);
    int32_t shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.income);
        Gain(c.income - shown);
        shown = c.income;
        EXPECT_NEAR(header->GetFillAmount(), c.fill, 1e-6f);
        FinishFill();
        EXPECT_NEAR(Fill(), c.fill, 1e-5f);
    }
}

TEST_F(GameplayHeaderManagerTest, StarsComeOnWhenTheFillEndsAndGoOutWhenThrownFoodLowersTheIncome) {
    Gain(120);
    EXPECT_EQ(header->_incomeCoinText->text, "120");
    EXPECT_EQ(Stars(), (std::vector<bool>{false, false, false})); // not before the bar is there
    FinishFill();
    EXPECT_EQ(Stars(), (std::vector<bool>{true, false, false}));

    Gain(180); // exactly the last target
    FinishFill();
    EXPECT_EQ(header->currentLevelTotalIncome(), 300);
    EXPECT_EQ(Stars(), (std::vector<bool>{true, true, true}));

    ThrowAway(101);
    EXPECT_EQ(header->_incomeCoinText->text, "199");
    FinishFill();
    EXPECT_EQ(Stars(), (std::vector<bool>{true, false, false}));

    // Thrown away food worth more than the income leaves none.
    ThrowAway(500);
    EXPECT_EQ(header->currentLevelTotalIncome(), 0);
    EXPECT_EQ(header->_incomeCoinText->text, "0");
    FinishFill();
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_EQ(Stars(), (std::vector<bool>{false, false, false}));
}

TEST_F(GameplayHeaderManagerTest, NoCoinsChangeNothing) {
    Gain(150);
    FinishFill();
    for (int32_t amount : {0, -40}) {
        Gain(amount);
        EXPECT_EQ(header->currentLevelTotalIncome(), 150);
        EXPECT_EQ(header->_incomeCoinText->text, "150");
    }
}

} // namespace
