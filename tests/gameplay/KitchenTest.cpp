/*
 * Supplies the shared ground for kitchen tests: a fixed frame time, a stage whose catalogue and
 * progress are built in memory, and hand-wired customers, skins and spots. InstallStage writes to
 * static managers, so the state it leaves is global and a later call replaces it. The Make helpers
 * build small object trees and connect the components' fields themselves, in place of what a
 * prefab would hold. The analytics helper reads back what the recorder collected.
 */
#include "tests/gameplay/KitchenTest.h"
#include "platform/IAnalytics.h"

#include <algorithm>

#include "engine/Material.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/WorldText.h"
#include "gameplay/customers/CustomerMoney.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/customers/Order.h"
#include "menu/AchievementsManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StageTasksManager.h"
#include "tests/support/game/ProgressReports.h"
#include "state/GameplayProgressManager.h"
#include "state/GameplayStaticData.h"

using namespace engine;
using namespace Pelmora::Models;

namespace kitchentest {

// The engine must be up before the driver is given its frame time. The played stage gets a default
// here, so a fixture that installs its tables without naming a stage still has one.
void KitchenTest::SetUp() {
    EngineTest::SetUp();
    driver.SetFixedDelta(0.05f);
    progressreports::Reset();
    CustomerSpot::InitializeStaticValues(0.5f, 0.1f, 0);
    GameplaySceneInitializer::PlayedStage = Stage::Kababi;
}

// The reports are emptied here as well as in SetUp, so nothing recorded by one test is left for a
// test that does not use this fixture.
void KitchenTest::TearDown() {
    progressreports::Reset();
    EngineTest::TearDown();
}

// The columns are name, price, xp and refill gems. A row that leaves out the last one gets 0, so
// only Doogh, with 5, has a refill cost. The table is built once and shared by reference.
const std::vector<FoodRow>& KitchenTest::KababiFoods() {
    static const std::vector<FoodRow> foods = {
        {"Rice", 5, 1},  {"Bread", 2, 1},  {"KababKoobideh", 10, 2}, {"JujehKabab", 12, 3},
        {"Tomato", 3, 1}, {"Herbs", 2, 1}, {"Ash", 8, 2},            {"Doogh", 4, 1, 5},
    };
    return foods;
}

// Works in dependency order: the catalogue, the progress, the selected stage, the played stage,
// and last the level's static data, which is made from the played stage's context. Moving that
// final call up would build it from the previous stage. Stars {3, 2} stand for two won levels, and
// the default empty list for a stage with no win.
void KitchenTest::InstallStage(Stage stage, const std::vector<FoodRow>& foods, const std::vector<int> levelsStars) {
    UpgradesConfig config;
    for (const auto& row : foods) {
        Food food;
        food.Name = row.name;
        food.XP = row.xp;
        FoodUpgrade upgrade;
        upgrade.Price = row.price;
        upgrade.RefillRequiredGem = row.refillGem;
        food.Upgrades.push_back(upgrade);
        config.Food.push_back(food);
    }
    StageSceneManager::UpgradesConfig = config;

    GameplayProgress progress;
    UnlockedStageData data;
    data.Stage = stage;
    // Empty lists are assigned explicitly for the items, tasks and achievements, so these fields
    // hold a value instead of staying unset.
    data.StageItems = std::vector<StageItem>{};
    data.LevelsStars = std::vector<int32_t>(levelsStars.begin(), levelsStars.end());
    data.TasksData = std::vector<TaskData>{};
    progress.UnlockedStagesData = std::vector<UnlockedStageData>{data};
    progress.AchievementsData = std::vector<AchievementData>{};
    GameplayProgressManager::Initialize(progress);
    StageSceneManager::SelectStageData(stage);
    GameplaySceneInitializer::PlayedStage = stage;
    GameplayStaticData::Initialize(GameplaySceneInitializer::PlayedStageContext());
}

// The mood sprites are plain names, so a test can tell the mood by comparing the face renderer's
// sprite with "Happy", "Normal", "Sad" or "Angry".
CustomerSkin* KitchenTest::MakeSkin(CustomerSkinType type, GameObject* parent) {
    GameObject* figure = GameObject::Create("Skin" + CustomerSkinTypeName(type), parent);
    auto* group = figure->AddComponent<SortingGroup>();
    GameObject* face = GameObject::Create("Mood", figure);
    auto* faceRenderer = face->AddComponent<SpriteRenderer>();
    auto* skin = figure->AddComponent<CustomerSkin>();
    skin->_customerSkinType = type;
    skin->_sortingGroup = group;
    skin->_moodSpriteRenderer = faceRenderer;
    skin->_happyMoodSprite = "Happy";
    skin->_normalMoodSprite = "Normal";
    skin->_sadMoodSprite = "Sad";
    skin->_angryMoodSprite = "Angry";
    return skin;
}

// Builds a root with four children: the order bubble, the money, the patience bar and the counter.
// The spot's references are joined up at the end, once all the parts exist.
CustomerSpot* KitchenTest::MakeSpot(const std::string& name, const std::vector<std::string>& baseFoods) {
    GameObject* root = GameObject::Create(name);
    auto* spot = root->AddComponent<CustomerSpot>();
    spot->_customerSkinMovementData = {8, 6, 0, -8, 4};

    GameObject* bubble = GameObject::Create("Bubble", root);
    GameObject* ordersParent = GameObject::Create("Orders", bubble);
    auto* orders = bubble->AddComponent<CustomerSpotOrdersManager>();
    orders->_ordersParent = ordersParent;
    for (const auto& base : baseFoods) {
        // Each entry pairs a base food with a factory for its picture. The lambda copies the name
        // because it is called long after this loop's reference is gone.
        orders->_orderPrefabs.push_back({base, [base](GameObject* parent) {
                                             GameObject* picture = GameObject::Create("Order" + base, parent);
                                             auto* order = picture->AddComponent<Order>();
                                             order->_baseFoodName = base;
                                             return order;
                                         }});
    }
    // The bubble and the money start hidden, so a test that finds either one active knows that the
    // spot switched it on.
    bubble->SetActive(false);

    GameObject* moneyObject = GameObject::Create("Money", root);
    auto* money = moneyObject->AddComponent<CustomerMoney>();
    money->_extraMoney = GameObject::Create("ExtraMoney", moneyObject);
    money->_tip = GameObject::Create("Tip", moneyObject);
    moneyObject->SetActive(false);

    GameObject* bar = GameObject::Create("PatienceBar", root);
    auto* barRenderer = bar->AddComponent<SpriteRenderer>();
    // Every spot gets a material of its own, so changing the bar of one does not show on another.
    barRenderer->sharedMaterial = std::make_shared<Material>("PatienceBar");
    GameObject* counter = GameObject::Create("Counter", root);

    spot->_customerOrdersManager = orders;
    spot->_customerMoney = money;
    spot->_timerBarFillImage = barRenderer;
    spot->_remainedTimeText = counter->AddComponent<WorldText>();
    return spot;
}

Customer KitchenTest::MakeCustomer(float time, float tipMaxSeconds, std::vector<std::vector<std::string>> orders) {
    Customer customer;
    customer.Time = time;
    customer.TipMaxSeconds = tipMaxSeconds;
    customer.Orders = std::move(orders);
    return customer;
}

// A delay is a customer entry without orders: the flag marks it, and Time holds its length.
Customer KitchenTest::MakeDelay(float time) {
    Customer delay;
    delay.IsDelay = true;
    delay.Time = time;
    return delay;
}

// The result follows the order of the records, not of `ids`, and keeps repeats: ids {"a", "b"}
// with records b, a, b give b, a, b.
std::vector<std::string> AnalyticsEventsAmong(const std::vector<std::string>& ids) {
    std::vector<std::string> out;
    auto* recorder = dynamic_cast<platform::AnalyticsRecorder*>(&platform::Analytics::Current());
    // When the current service is not a recorder the cast gives null and the result is empty,
    // which looks the same as no matching event.
    if (!recorder) return out;
    for (const auto& record : recorder->Records()) {
        if (record.kind == platform::AnalyticsRecord::Kind::DesignEvent &&
            std::find(ids.begin(), ids.end(), record.value) != ids.end()) {
            out.push_back(record.value);
        }
    }
    return out;
}

} // namespace kitchentest
