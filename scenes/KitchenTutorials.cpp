#include "scenes/KitchenTutorials.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "Models/EnumNames.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/customers/Order.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "scenes/KitchenStationBuilder.h"
#include "scenes/TutorialBuilder.h"
#include "state/Configs/LevelConfig.h"
#include "state/GameplayConfigsManager.h"

using namespace engine;
using Dir = TutorialPanelPointingDirection;
using Advance = GameEventToAdvanceTutorial;
using tutorialbuilder::StepKind;
using Pelmora::Models::EnumName;
using Pelmora::Models::LevelConfig;
using Pelmora::Models::Stage;

namespace {

constexpr Vector2 DefaultItemSize{1.2f, 1.0f};
constexpr Vector2 OrderBubbleSize{1.6f, 1.2f};

// The first object under `root` (depth first) named `name`, or starting with it when
// `prefix`; only shown ones when `activeOnly`.
GameObject* FindUnder(GameObject* root, const std::string& name, bool prefix, bool activeOnly) {
    if (!root) {
        return nullptr;
    }
    for (const auto& child : root->children()) {
        if (activeOnly && !child->activeInHierarchy()) {
            continue;
        }
        const std::string& childName = child->name();
        if (prefix ? childName.rfind(name, 0) == 0 : childName == name) {
            return child.get();
        }
        if (GameObject* found = FindUnder(child.get(), name, prefix, activeOnly)) {
            return found;
        }
    }
    return nullptr;
}

// What a world object covers: its collider, else its picture, else an item's usual size.
Vector2 WorldSizeOf(GameObject* object) {
    if (const auto* box = object->GetComponent<BoxCollider2D>()) {
        return box->size;
    }
    if (const auto* picture = object->GetComponent<SpriteRenderer>()) {
        return picture->size;
    }
    return DefaultItemSize;
}

// The station object that shows an item: its store, its button, its counter, the first of
// its row of appliances, the row, or the station of its name.
GameObject* ItemObject(GameObject* stations, const std::string& item) {
    for (const std::string& name : {item + "Store", item + "Button", item + "Counter", item + "0", item + "s",
                                    item + "Station", item + "Buttons", item}) {
        if (GameObject* found = FindUnder(stations, name, false, false)) {
            return found;
        }
    }
    return nullptr;
}

// Found when the step comes: the first shown object under `root` whose name starts with
// `prefix` (a plate that was filled, an item on an appliance).
TutorialStepTarget::Finder Shown(GameObject* root, std::string prefix, Vector2 worldSize = DefaultItemSize) {
    Ref<GameObject> from(root);
    return [from, prefix, worldSize](Rect& out) {
        GameObject* found = FindUnder(from.get(), prefix, true, true);
        return found && tutorialbuilder::WorldObject(found, worldSize)(out);
    };
}

TutorialStepTarget::Finder Item(GameObject* stations, const std::string& item) {
    GameObject* object = ItemObject(stations, item);
    return object ? tutorialbuilder::WorldObject(object, WorldSizeOf(object)) : TutorialStepTarget::Finder{};
}

// The order bubble of the customer who is waiting.
TutorialStepTarget::Finder OrderBubble() {
    return [](Rect& out) {
        for (CustomerSpotOrdersManager* bubble : FindObjectsOfType<CustomerSpotOrdersManager>()) {
            if (bubble->gameObject().activeInHierarchy()) {
                return tutorialbuilder::WorldObject(&bubble->gameObject(), OrderBubbleSize)(out);
            }
        }
        return false;
    };
}

// The panel goes to the side of the screen the item is not on.
Dir AwayFrom(GameObject* object) {
    return object && object->transform().position().y < 0 ? Dir::Down : Dir::Up;
}

// A new item's introduction: its own words, the arrow at the item, the panel beside it; the
// tap that closes it presses nothing (the customers come only after it).
Tutorial* AddItemIntroduction(GameObject* list, GameObject* stations, const std::string& stage, const std::string& item) {
    Tutorial* tutorial = tutorialbuilder::MakeTutorial(list, stage + "_" + item, 0);
    tutorialbuilder::AddPointingStep(tutorial, StepKind::Tap, Item(stations, item), AwayFrom(ItemObject(stations, item)));
    return tutorial;
}

// One step of a first order's walk-through: shown when the order holds `food` (always when
// empty); its words are the row "tutorial_<tutorial id>_<name>".
struct OrderStep {
    std::string food;
    std::string name;
    StepKind kind;
    TutorialStepTarget::Finder target;
    Dir direction;
    Advance event = Advance::None;
    std::string appliance;
    TutorialStepTarget::Finder dragTo;
};
OrderStep Tap(std::string food, std::string name, TutorialStepTarget::Finder target, Dir direction) {
    return {std::move(food), std::move(name), StepKind::Tap, std::move(target), direction, Advance::None, "", {}};
}
OrderStep Press(std::string food, std::string name, TutorialStepTarget::Finder target, Dir direction) {
    return {std::move(food), std::move(name), StepKind::Highlight, std::move(target), direction, Advance::None, "", {}};
}
OrderStep Carry(std::string food, std::string name, TutorialStepTarget::Finder from, TutorialStepTarget::Finder to,
                Dir direction) {
    return {std::move(food), std::move(name), StepKind::Drag, std::move(from), direction, Advance::SuccessfulDrop, "",
            std::move(to)};
}
OrderStep WaitFor(std::string food, std::string name, TutorialStepTarget::Finder target, Dir direction,
                  const std::string& appliance) {
    return {std::move(food), std::move(name), StepKind::Wait, std::move(target), direction, Advance::CookableReady,
            appliance, {}};
}

// How a stage's dish of one base food is made, step by step, for the foods an order may hold.
// A drag's panel lies below where it starts, away from the dish or order above it; out of an
// appliance on the upper half, above the appliance.
struct Recipe {
    std::string base;
    std::vector<OrderStep> steps;
};

// A Tarvashi sandwich: the fried fillings started and the bread put on a plate with taps,
// the toppings dragged onto the bread, the fillings let to finish and dragged on, served.
Recipe TarvashiSandwich(GameObject* stations) {
    GameObject* plates = FindUnder(stations, "SandwichPlates", false, false);
    GameObject* fryers = FindUnder(stations, "DeepFryers", false, false);
    GameObject* pans = FindUnder(stations, "FryingPans", false, false);
    const auto sandwich = Shown(plates, "Sandwich", {1.4f, 1.0f});
    Recipe recipe{"Bread", {Tap("", "step_0", OrderBubble(), Dir::Up)}};
    auto& steps = recipe.steps;
    steps.push_back(Press("Tarvash", "StartTarvash", Item(stations, "Tarvash"), Dir::Down));
    for (const char* filling : {"HotDog", "Burger"}) {
        steps.push_back(Press(filling, std::string("Start") + filling, Item(stations, filling), Dir::Down));
    }
    steps.push_back(Press("Bread", "Bread", Item(stations, "Bread"), Dir::Down));
    for (const char* topping : {"Lettuce", "Tomato", "Pickles", "Ketchup", "WhiteSauce"}) {
        steps.push_back(Carry(topping, topping, Item(stations, topping), sandwich, Dir::Up));
    }
    steps.push_back(WaitFor("Tarvash", "WaitTarvash", Shown(fryers, "Tarvash"), Dir::Up, "DeepFryer"));
    steps.push_back(Carry("Tarvash", "AddTarvash", Shown(fryers, "Tarvash"), sandwich, Dir::Down));
    for (const char* filling : {"HotDog", "Burger"}) {
        steps.push_back(WaitFor(filling, std::string("Wait") + filling, Shown(pans, filling), Dir::Up, "FryingPan"));
        steps.push_back(Carry(filling, std::string("Add") + filling, Shown(pans, filling), sandwich, Dir::Down));
    }
    steps.push_back(Carry("", "Serve", sandwich, OrderBubble(), Dir::Up));
    return recipe;
}

// A Kababi plate on rice: the rice pot started, the kababs and the tomato onto the braziers,
// the rice let to finish (the braziers are quicker), then all of it dragged onto a plate.
Recipe KababiRicePlate(GameObject* stations) {
    GameObject* braziers = FindUnder(stations, "Braziers", false, false);
    GameObject* pot = FindUnder(stations, "RicePotStation", false, false);
    GameObject* plateObject = FindUnder(stations, "KababiPlate0", false, false);
    const auto plate = plateObject ? tutorialbuilder::WorldObject(plateObject, {1.7f, 1.2f}) : TutorialStepTarget::Finder{};
    const char* grilled[] = {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato"};
    Recipe recipe{"Rice", {Tap("", "step_0", OrderBubble(), Dir::Up)}};
    auto& steps = recipe.steps;
    steps.push_back(Press("Rice", "StartRice", Shown(pot, "RicePot", {1.5f, 1.3f}), Dir::Up));
    for (const char* food : grilled) {
        steps.push_back(Press(food, std::string("Start") + food, Item(stations, food), Dir::Down));
    }
    steps.push_back(WaitFor("Rice", "WaitRice", Shown(pot, "RicePot", {1.5f, 1.3f}), Dir::Up, "RicePot"));
    steps.push_back(Carry("Rice", "AddRice", Shown(pot, "CookedRice", {1.2f, 0.8f}), plate, Dir::Down));
    for (const char* food : grilled) {
        steps.push_back(Carry(food, std::string("Add") + food, Shown(braziers, food, {1.0f, 0.7f}), plate, Dir::Down));
    }
    for (const char* food : {"Orange", "Herbs"}) {
        steps.push_back(Carry(food, std::string("Add") + food, Item(stations, food), plate, Dir::Up));
    }
    steps.push_back(Carry("", "Serve", plate, OrderBubble(), Dir::Up));
    return recipe;
}

// A Pastry cake: a mould onto a tray, the batter into it, the mould into the oven and baked,
// the cake back onto a tray, its fruit and cream on it, served.
Recipe PastryCake(GameObject* stations) {
    GameObject* trays = FindUnder(stations, "Trays", false, false);
    GameObject* ovens = FindUnder(stations, "Ovens", false, false);
    const auto mould = Shown(trays, "CakeMold", {1.4f, 1.0f});
    const auto cake = Shown(trays, "Cake", {1.4f, 1.0f});
    Recipe recipe{"CakeMold",
                  {Tap("", "step_0", OrderBubble(), Dir::Up), Press("", "Mould", Item(stations, "CakeMold"), Dir::Down),
                   Carry("", "Batter", Item(stations, "CakeBase"), mould, Dir::Up),
                   Carry("", "Bake", mould, Shown(ovens, "Oven", {1.9f, 1.4f}), Dir::Up),
                   WaitFor("", "WaitCake", Shown(ovens, "CakeMold", {1.2f, 0.8f}), Dir::Up, "Oven"),
                   Carry("", "TakeCake", Shown(ovens, "CakeMold", {1.2f, 0.8f}), Shown(trays, "Tray", {2.4f, 1.5f}),
                         Dir::Down)}};
    for (const char* topping : {"Cherry", "Kiwi", "Strawberry", "VanillaWhippedCream", "ChocolateWhippedCream"}) {
        recipe.steps.push_back(Carry(topping, topping, Item(stations, topping), cake, Dir::Up));
    }
    recipe.steps.push_back(Carry("", "Serve", cake, OrderBubble(), Dir::Up));
    return recipe;
}

// A round pizza: the dough onto a plate, the toppings on it, into the oven and baked, back
// onto a plate, served.
Recipe PizzaRound(GameObject* stations) {
    GameObject* plates = FindUnder(stations, "PizzaPlates", false, false);
    GameObject* ovens = FindUnder(stations, "PizzaOvens", false, false);
    const auto dough = Shown(plates, "BreadRound", {1.3f, 1.0f});
    Recipe recipe{"BreadRound",
                  {Tap("", "step_0", OrderBubble(), Dir::Up), Press("", "Dough", Item(stations, "BreadRound"), Dir::Down)}};
    for (const char* topping : {"Sauce", "Cheese", "Pepperoni", "BellPepper", "Olive"}) {
        recipe.steps.push_back(Carry(topping, topping, Item(stations, topping), dough, Dir::Up));
    }
    recipe.steps.push_back(Carry("", "Bake", dough, Shown(ovens, "PizzaOven", {2.3f, 1.7f}), Dir::Up));
    recipe.steps.push_back(WaitFor("", "WaitPizza", Shown(ovens, "BreadRoundInOven", {1.3f, 1.0f}), Dir::Up, "PizzaOven"));
    recipe.steps.push_back(Carry("", "TakePizza", Shown(ovens, "CookedBreadRound", {1.3f, 1.0f}),
                                 Shown(plates, "PizzaPlate", {2.2f, 1.5f}), Dir::Down));
    recipe.steps.push_back(Carry("", "Serve", Shown(plates, "CookedBreadRound", {1.3f, 1.0f}), OrderBubble(), Dir::Up));
    return recipe;
}

Recipe FirstDish(Stage stage, GameObject* stations) {
    switch (stage) {
    case Stage::Tarvashi: return TarvashiSandwich(stations);
    case Stage::Kababi: return KababiRicePlate(stations);
    case Stage::Pastry: return PastryCake(stations);
    case Stage::Pizza: return PizzaRound(stations);
    }
    return {};
}

// The first order of the level about to be played: the first customer's first order (none
// when the file cannot be read or holds none).
std::vector<std::string> FirstOrderOfTheLevel(Stage stage) {
    std::optional<LevelConfig> level;
    try {
        level = GameplayConfigsManager::ReadFile<LevelConfig>(
            {EnumName(stage), GameplaySceneInitializer::LevelsFolder, GameplaySceneInitializer::LevelFileName});
    } catch (const std::exception&) {
        return {};  // logged by the reader; the level start reports it too
    }
    if (level) {
        for (const auto& customer : level->Customers) {
            if (!customer.IsDelay && !customer.Orders.empty()) {
                return customer.Orders.front();
            }
        }
    }
    return {};
}

// The walk-through of `order` by the recipe: its steps for the foods the order holds.
void AddOrderSteps(Tutorial* tutorial, const Recipe& recipe, const std::vector<std::string>& order) {
    for (const auto& step : recipe.steps) {
        if (!step.food.empty() && std::find(order.begin(), order.end(), step.food) == order.end()) {
            continue;
        }
        TutorialStepData* added =
            step.event == Advance::None
                ? tutorialbuilder::AddPointingStep(tutorial, step.kind, step.target, step.direction)
                : tutorialbuilder::AddEventStep(tutorial, step.kind, step.target, step.direction, step.event,
                                                step.appliance, step.dragTo);
        added->TextKey = "tutorial_" + tutorial->ID + "_" + step.name;
    }
}

} // namespace

void AddKitchenTutorials(Scene& scene, const KitchenGameplaySceneData& data) {
    GameObject* canvas = scene.FindRoot("Canvas");
    GameObject* stations = KitchenStationBuilder::StationsParent(scene);
    const tutorialbuilder::Layer layer = tutorialbuilder::BuildLayer(canvas);
    auto& tutorials = layer.manager->_tutorials;
    const std::string stage = EnumName(data.Stage);
    // The first level's first order is walked through when its recipe is known here; every
    // other order's tutorial points at the order.
    const Recipe recipe = FirstDish(data.Stage, stations);
    const std::vector<std::string> first =
        GameplaySceneInitializer::LevelNumber == 1 ? FirstOrderOfTheLevel(data.Stage) : std::vector<std::string>{};
    std::string firstBase;
    for (const auto& base : data.OrderBaseFoods) {
        if (std::find(first.begin(), first.end(), base) != first.end()) {
            firstBase = base;
            break;
        }
    }
    for (const auto& base : data.OrderBaseFoods) {
        Tutorial* order = tutorialbuilder::MakeTutorial(layer.list, stage + Order::OrderTutorialInfix + base, 1);
        if (base == firstBase && base == recipe.base) {
            AddOrderSteps(order, recipe, first);
        } else {
            tutorialbuilder::AddPointingStep(order, StepKind::Tap, OrderBubble(), Dir::Up);
        }
        tutorials.emplace_back(order);
    }
    for (const auto& item : data.ItemNames) {
        tutorials.emplace_back(AddItemIntroduction(layer.list, stations, stage, item));
    }
    tutorials.emplace_back(tutorialbuilder::BuildTapTutorial(layer.list, TutorialManager::BurntFoodTutorialID, 0));
    tutorials.emplace_back(tutorialbuilder::BuildTapTutorial(layer.list, TutorialManager::AchievementTutorialID, 1));
}
