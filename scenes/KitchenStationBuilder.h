#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"
#include "gameplay/kitchen/Cookable.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/FoodSet.h"

namespace engine {
class Scene;
}

// Pieces the stage station builders share: pictures on "OnTable", world buttons, items
// that are carried, raw stores, the refillable food and the trash bin.
namespace KitchenStationBuilder {

// Sorting orders on "OnTable": stations under the items that lie on them.
constexpr int StationOrder = 0;
constexpr int ItemOrder = 10;

// The scene's "Kitchen/Stations" object (made when missing).
engine::GameObject* StationsParent(engine::Scene& scene);
// Levels of every kitchen appliance in the upgrade tables (0 to 3).
constexpr int EquipmentLevels = 4;

engine::SpriteRenderer* Picture(engine::GameObject* go, const std::string& sprite, engine::Vector2 size,
                                int order = ItemOrder);
engine::GameObject* Make(const std::string& name, engine::GameObject* parent, engine::Vector3 at);
engine::GameObject* MakePicture(const std::string& name, engine::GameObject* parent, engine::Vector3 at,
                                const std::string& sprite, engine::Vector2 size, int order = ItemOrder);
// The appliance's look follows its level in the level's (or the run's) tables: its picture
// at each of its `levels` levels, read again after an in-run upgrade.
void ShowLevelPictures(engine::GameObject* go, const std::string& itemName, int levels = EquipmentLevels);
engine::Button* MakeWorldButton(engine::GameObject* go, engine::Vector2 size, std::function<void()> onClick);
Draggable* MakeDraggableItem(engine::GameObject* go, engine::Vector2 size, FoodSet foodSet);

// Flies home when refused and is hidden when taken.
void WirePortion(Draggable* portion);
// Flies home when refused and is put back at once when taken.
void WireReturning(Draggable* item);

// A store of a raw food that the finger takes from (locked below its unlock level).
Draggable* AddRawStore(engine::GameObject* parent, const std::string& food, engine::Vector3 at,
                       engine::Vector2 size = {1.1f, 0.9f});
// A button that starts a food (locked below its unlock level).
engine::Button* AddRawFoodButton(engine::GameObject* parent, const std::string& food, engine::Vector3 at,
                                 std::function<void()> onClick, engine::Vector2 size = {1.1f, 0.9f});
// The stage's refillable food on the counter.
void AddRefillableFood(engine::GameObject* parent, const std::string& food, engine::Vector3 at);
// The bin, taking every name given (never the refillable food, bought with gems).
void AddTrashBin(engine::GameObject* parent, const std::vector<std::string>& foods, engine::Vector3 at);

// One kind of item on a cooking appliance: its picture follows the raw, cooked and burnt
// looks ("<Food>Raw", ...) and the state it carries; picked up it pauses the appliance,
// refused it flies back and the cooking goes on, taken it empties the appliance and runs
// `onTaken`. The item starts hidden.
struct CookedItem {
    Cookable* cookable;
    Draggable* draggable;
    engine::GameObject* object;
};
CookedItem AddCookedItem(CookingAppliance* appliance, const std::string& food, std::vector<std::string> carried,
                         engine::Vector3 at, engine::Vector2 size, std::function<void()> onTaken = {},
                         const std::string& sprite = {});

} // namespace KitchenStationBuilder
