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

// The first Tarvashi order, a tarvash sandwich with lettuce, tomato and ketchup, made and
// served step by step: the tarvash into the fryer and the bread onto a plate with a tap,
// the toppings dragged onto the bread, the fryer let to finish, the tarvash dragged onto the
// sandwich and the sandwich onto the order.
void AddTarvashiFirstOrder(Tutorial* tutorial, GameObject* stations) {
    GameObject* plates = FindUnder(stations, "SandwichPlates", false, false);
    GameObject* fryers = FindUnder(stations, "DeepFryers", false, false);
    const auto sandwich = Shown(plates, "Sandwich", {1.4f, 1.0f});
    tutorialbuilder::AddPointingStep(tutorial, StepKind::Tap, OrderBubble(), Dir::Up);
    tutorialbuilder::AddPointingStep(tutorial, StepKind::Highlight, Item(stations, "Tarvash"), Dir::Down);
    tutorialbuilder::AddPointingStep(tutorial, StepKind::Highlight, Item(stations, "Bread"), Dir::Down);
    for (const char* topping : {"Lettuce", "Tomato", "Ketchup"}) {
        tutorialbuilder::AddEventStep(tutorial, StepKind::Drag, Item(stations, topping), Dir::Down, Advance::SuccessfulDrop,
                                      "", sandwich);
    }
    tutorialbuilder::AddEventStep(tutorial, StepKind::Wait, Shown(fryers, "Tarvash"), Dir::Up, Advance::CookableReady,
                                  "DeepFryer");
    tutorialbuilder::AddEventStep(tutorial, StepKind::Drag, Shown(fryers, "Tarvash"), Dir::Up, Advance::SuccessfulDrop, "",
                                  sandwich);
    tutorialbuilder::AddEventStep(tutorial, StepKind::Drag, sandwich, Dir::Down, Advance::SuccessfulDrop, "", OrderBubble());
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
        if (i == 0 && data.Stage == Stage::Tarvashi) {
            AddTarvashiFirstOrder(order, stations);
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
