#pragma once
#include <string>
#include <vector>

#include "Models/Stage.h"
#include "engine/GameObject.h"
#include "gameplay/customers/CustomerSkin.h"
#include "gameplay/customers/CustomerSpot.h"
#include "state/Configs/Customer.h"
#include "tests/support/EngineTest.h"

namespace kitchentest {

struct FoodRow {
    std::string name;
    int price;
    int xp;
    int refillGem = 0;
};

// A kitchen test: 0.05 s frames, the level's tables built from `foods` for a stage whose
// progress is unlocked, and every hook's recorder emptied.
class KitchenTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stage's catalogue and progress (stars per won level), then the level's tables.
    void InstallStage(Pelmora::Models::Stage stage, const std::vector<FoodRow>& foods,
                      const std::vector<int> levelsStars = {});
    static const std::vector<FoodRow>& KababiFoods();

    CustomerSkin* MakeSkin(CustomerSkinType type, engine::GameObject* parent = nullptr);
    // A spot whose figure walks in from x 8 to x 0 in 6 steps and out to x -8 in 4 steps,
    // with a bubble that pictures orders of every base food given.
    CustomerSpot* MakeSpot(const std::string& name, const std::vector<std::string>& baseFoods = {"Rice", "Bread", "Ash"});

    static Pelmora::Models::Customer MakeCustomer(float time, float tipMaxSeconds,
                                                  std::vector<std::vector<std::string>> orders);
    static Pelmora::Models::Customer MakeDelay(float time);
};

// The design events the analytics service was handed, in order, among `ids`.
std::vector<std::string> AnalyticsEventsAmong(const std::vector<std::string>& ids);

} // namespace kitchentest
