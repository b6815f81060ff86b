#include "scenes/KitchenTutorials.h"

#include <string>
#include <vector>

#include "Models/EnumNames.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/customers/Order.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "scenes/KitchenStationBuilder.h"
#include "scenes/TutorialBuilder.h"

using namespace engine;
using Dir = TutorialPanelPointingDirection;
using Advance = GameEventToAdvanceTutorial;
using tutorialbuilder::StepKind;
using Pelmora::Models::EnumName;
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

// The station object that shows an item: its store, its button, its counter, its row of
// appliances or the station of its name.
GameObject* ItemObject(GameObject* stations, const std::string& item) {
    for (const std::string& name : {item + "Store", item + "Button", item + "Counter", item + "s", item + "Station",
                                    item + "Buttons", item}) {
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

// One step of a first order's walk-through.
struct OrderStep {
    StepKind kind;
    TutorialStepTarget::Finder target;
    Dir direction;
    Advance event = Advance::None;
    std::string appliance;
    TutorialStepTarget::Finder dragTo;
};
OrderStep Tap(TutorialStepTarget::Finder target, Dir direction) {
    return {StepKind::Tap, std::move(target), direction, Advance::None, "", {}};
}
OrderStep Press(TutorialStepTarget::Finder target, Dir direction) {
    return {StepKind::Highlight, std::move(target), direction, Advance::None, "", {}};
}
OrderStep Carry(TutorialStepTarget::Finder from, TutorialStepTarget::Finder to, Dir direction) {
    return {StepKind::Drag, std::move(from), direction, Advance::SuccessfulDrop, "", std::move(to)};
}
OrderStep WaitFor(TutorialStepTarget::Finder target, Dir direction, const std::string& appliance) {
    return {StepKind::Wait, std::move(target), direction, Advance::CookableReady, appliance, {}};
}

// The first Tarvashi order, a tarvash sandwich with lettuce, tomato and ketchup: the tarvash
// into the fryer and the bread onto a plate with a tap, the toppings dragged onto the bread,
// the fryer let to finish, the tarvash dragged onto the sandwich, the sandwich onto the order.
std::vector<OrderStep> TarvashiFirstOrder(GameObject* stations) {
    GameObject* plates = FindUnder(stations, "SandwichPlates", false, false);
    GameObject* fryers = FindUnder(stations, "DeepFryers", false, false);
    const auto sandwich = Shown(plates, "Sandwich", {1.4f, 1.0f});
    return {Tap(OrderBubble(), Dir::Up),
            Press(Item(stations, "Tarvash"), Dir::Down),
            Press(Item(stations, "Bread"), Dir::Down),
            Carry(Item(stations, "Lettuce"), sandwich, Dir::Down),
            Carry(Item(stations, "Tomato"), sandwich, Dir::Down),
            Carry(Item(stations, "Ketchup"), sandwich, Dir::Down),
            WaitFor(Shown(fryers, "Tarvash"), Dir::Up, "DeepFryer"),
            Carry(Shown(fryers, "Tarvash"), sandwich, Dir::Up),
            Carry(sandwich, OrderBubble(), Dir::Down)};
}

// The first Kababi order, kabab koobideh on rice with a grilled tomato: the rice pot started,
// the kabab and the tomato onto the braziers, the rice let to finish (the braziers finish
// first), then the rice, the kabab and the tomato dragged onto a plate and the plate served.
std::vector<OrderStep> KababiFirstOrder(GameObject* stations) {
    GameObject* braziers = FindUnder(stations, "Braziers", false, false);
    GameObject* pot = FindUnder(stations, "RicePotStation", false, false);
    GameObject* plateObject = FindUnder(stations, "KababiPlate0", false, false);
    const auto plate = plateObject ? tutorialbuilder::WorldObject(plateObject, {1.7f, 1.2f}) : TutorialStepTarget::Finder{};
    return {Tap(OrderBubble(), Dir::Up),
            Press(Shown(pot, "RicePot", {1.5f, 1.3f}), Dir::Up),
            Press(Item(stations, "KababKoobideh"), Dir::Down),
            Press(Item(stations, "Tomato"), Dir::Down),
            WaitFor(Shown(pot, "RicePot", {1.5f, 1.3f}), Dir::Up, "RicePot"),
            Carry(Shown(pot, "CookedRice", {1.2f, 0.8f}), plate, Dir::Up),
            Carry(Shown(braziers, "KababKoobideh", {1.0f, 0.7f}), plate, Dir::Up),
            Carry(Shown(braziers, "Tomato", {1.0f, 0.7f}), plate, Dir::Up),
            Carry(plate, OrderBubble(), Dir::Down)};
}

// The first Pastry order, a cake with vanilla cream: a mould onto a tray, the batter into it,
// the mould into the oven and baked, the cake back onto a tray, the cream on it, served.
std::vector<OrderStep> PastryFirstOrder(GameObject* stations) {
    GameObject* trays = FindUnder(stations, "Trays", false, false);
    GameObject* ovens = FindUnder(stations, "Ovens", false, false);
    const auto mould = Shown(trays, "CakeMold", {1.4f, 1.0f});
    const auto cake = Shown(trays, "Cake", {1.4f, 1.0f});
    return {Tap(OrderBubble(), Dir::Up),
            Press(Item(stations, "CakeMold"), Dir::Down),
            Carry(Item(stations, "CakeBase"), mould, Dir::Down),
            Carry(mould, Shown(ovens, "Oven", {1.9f, 1.4f}), Dir::Down),
            WaitFor(Shown(ovens, "CakeMold", {1.2f, 0.8f}), Dir::Up, "Oven"),
            Carry(Shown(ovens, "CakeMold", {1.2f, 0.8f}), Shown(trays, "Tray", {2.4f, 1.5f}), Dir::Up),
            Carry(Item(stations, "VanillaWhippedCream"), cake, Dir::Down),
            Carry(cake, OrderBubble(), Dir::Down)};
}

// The first Pizza order, a round pizza with sauce and cheese: the dough onto a plate, the
// toppings on it, the pizza into the oven and baked, back onto a plate, served.
std::vector<OrderStep> PizzaFirstOrder(GameObject* stations) {
    GameObject* plates = FindUnder(stations, "PizzaPlates", false, false);
    GameObject* ovens = FindUnder(stations, "PizzaOvens", false, false);
    const auto dough = Shown(plates, "BreadRound", {1.3f, 1.0f});
    const auto baked = Shown(ovens, "CookedBreadRound", {1.3f, 1.0f});
    return {Tap(OrderBubble(), Dir::Up),
            Press(Item(stations, "BreadRound"), Dir::Down),
            Carry(Item(stations, "Sauce"), dough, Dir::Down),
            Carry(Item(stations, "Cheese"), dough, Dir::Down),
            Carry(dough, Shown(ovens, "PizzaOven", {2.3f, 1.7f}), Dir::Down),
            WaitFor(Shown(ovens, "BreadRoundInOven", {1.3f, 1.0f}), Dir::Up, "PizzaOven"),
            Carry(baked, Shown(plates, "PizzaPlate", {2.2f, 1.5f}), Dir::Up),
            Carry(Shown(plates, "CookedBreadRound", {1.3f, 1.0f}), OrderBubble(), Dir::Down)};
}

std::vector<OrderStep> FirstOrder(Stage stage, GameObject* stations) {
    switch (stage) {
    case Stage::Tarvashi: return TarvashiFirstOrder(stations);
    case Stage::Kababi: return KababiFirstOrder(stations);
    case Stage::Pastry: return PastryFirstOrder(stations);
    case Stage::Pizza: return PizzaFirstOrder(stations);
    }
    return {};
}

void AddOrderSteps(Tutorial* tutorial, const std::vector<OrderStep>& steps) {
    for (const auto& step : steps) {
        if (step.event == Advance::None) {
            tutorialbuilder::AddPointingStep(tutorial, step.kind, step.target, step.direction);
        } else {
            tutorialbuilder::AddEventStep(tutorial, step.kind, step.target, step.direction, step.event, step.appliance,
                                          step.dragTo);
        }
    }
}

} // namespace

void AddKitchenTutorials(Scene& scene, const KitchenGameplaySceneData& data) {
    GameObject* canvas = scene.FindRoot("Canvas");
    GameObject* stations = KitchenStationBuilder::StationsParent(scene);
    const tutorialbuilder::Layer layer = tutorialbuilder::BuildLayer(canvas);
    auto& tutorials = layer.manager->_tutorials;
    const std::string stage = EnumName(data.Stage);
    for (size_t i = 0; i < data.OrderBaseFoods.size(); ++i) {
        Tutorial* order = tutorialbuilder::MakeTutorial(layer.list, stage + Order::OrderTutorialInfix + data.OrderBaseFoods[i], 1);
        // The stage's first level asks for its first base food.
        if (i == 0) {
            AddOrderSteps(order, FirstOrder(data.Stage, stations));
        } else {
            // The order it asks for, pointed at; a tap goes on.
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
