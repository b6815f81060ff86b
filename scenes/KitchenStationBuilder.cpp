/*
 * Puts together the pieces kitchen stations are made of: raw food stores and buttons, refillable
 * stock, the trash bin and items that cook on an appliance. Small helpers add a picture, a
 * collider with a button, or a collider with a draggable, and the larger builders combine them and
 * fill in the components' fields. Behaviour comes from listeners on the draggable's events: drag
 * begin, drag end, tween complete and successful drop. A carried item is therefore cleaned up on
 * two paths, after its tween or after a drop, and both must restore what drag begin changed.
 */
#include "scenes/KitchenStationBuilder.h"

#include <memory>

#include "engine/AudioClip.h"
#include "engine/BoxCollider2D.h"
#include "engine/Scene.h"
#include "engine/SortingLayer.h"
#include "engine/Tweens.h"
#include "engine/WorldText.h"
#include "gameplay/kitchen/GameplayItemOnDragSpriteHandler.h"
#include "gameplay/kitchen/GameplayItemSpriteSetter.h"
#include "gameplay/kitchen/RawFoodActivationController.h"
#include "gameplay/kitchen/RefillableFood.h"
#include "gameplay/kitchen/TrashBin.h"

using namespace engine;

namespace KitchenStationBuilder {

namespace {

constexpr const char* KitchenName = "Kitchen";
constexpr const char* StationsName = "Stations";
constexpr int RefillPortions = 10;  // the largest stock a player holds on the counter

// The lost-money note over the bin floats up and goes away by itself.
class LostMoneyNote : public Component {
    void OnEnable() override {
        // A note shown again while still rising would otherwise have two tweens moving it, and the
        // older one would switch it off early.
        Tweens::Kill(transform());
        transform().localPosition = _start;
        Tweens::LocalMoveY(transform(), _start.y + 0.6f, 0.8f).OnComplete([this] { gameObject().SetActive(false); });
    }

public:
    // Kept apart from the transform because the flight leaves the object 0.6 above this point.
    Vector3 _start{};
};

} // namespace

// Looks each of the two objects up by name before creating it, so stations already under the
// kitchen stay under the same parent.
GameObject* StationsParent(Scene& scene) {
    GameObject* kitchen = scene.FindRoot(KitchenName);
    if (!kitchen) {
        kitchen = GameObject::Create(KitchenName);
    }
    GameObject* stations = kitchen->FindChild(StationsName);
    return stations ? stations : GameObject::Create(StationsName, kitchen);
}

// The pictures share one sorting layer, so among them the order alone decides which is in front.
SpriteRenderer* Picture(GameObject* go, const std::string& sprite, Vector2 size, int order) {
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = size;
    renderer->sortingLayerName = SortingLayer::OnTable;
    renderer->sortingOrder = order;
    return renderer;
}

GameObject* Make(const std::string& name, GameObject* parent, Vector3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().localPosition = at;
    return go;
}

GameObject* MakePicture(const std::string& name, GameObject* parent, Vector3 at, const std::string& sprite,
                        Vector2 size, int order) {
    GameObject* go = Make(name, parent, at);
    Picture(go, sprite, size, order);
    return go;
}

// Needs a SpriteRenderer already on the object, since it is looked up here and handed to the
// setter. Levels count from 0: an item "Grill" with two levels gets GrillLevel0 and GrillLevel1.
// Pictures with these names must exist.
void ShowLevelPictures(GameObject* go, const std::string& itemName, int levels) {
    auto* setter = go->AddComponent<GameplayItemSpriteSetter>();
    setter->_itemName = itemName;
    for (int level = 0; level < levels; ++level) {
        setter->_spritesPerLevel.push_back(itemName + "Level" + std::to_string(level));
    }
    setter->_spriteRenderer = go->GetComponent<SpriteRenderer>();
}

// The collider gives the button its clickable area, which may differ from the picture's size.
Button* MakeWorldButton(GameObject* go, Vector2 size, std::function<void()> onClick) {
    go->AddComponent<BoxCollider2D>()->size = size;
    auto* button = go->AddComponent<Button>();
    button->onClick.AddPersistentListener(std::move(onClick));
    return button;
}

Draggable* MakeDraggableItem(GameObject* go, Vector2 size, FoodSet foodSet) {
    go->AddComponent<BoxCollider2D>()->size = size;
    auto* draggable = go->AddComponent<Draggable>();
    draggable->_foodSet = std::move(foodSet);
    return draggable;
}

// For a portion that is used up: a successful drop switches the object off, and whoever refills it
// must switch it on again.
void WirePortion(Draggable* portion) {
    Ref<Draggable> self(portion);
    portion->_onDragEndEvent.AddPersistentListener([self] { if (self) self->Tween(); });
    portion->_onSuccessfulDropEvent.AddPersistentListener([self] { if (self) self->gameObject().SetActive(false); });
}

// For an item that can be taken again and again: a successful drop resets the dragged object and
// leaves it active.
void WireReturning(Draggable* item) {
    Ref<Draggable> self(item);
    item->_onDragEndEvent.AddPersistentListener([self] { if (self) self->Tween(); });
    item->_onSuccessfulDropEvent.AddPersistentListener([self] { if (self) self->ResetDraggedObjectProperties(); });
}

// The store itself is the draggable. While carried it shows a single piece of food in place of the
// store, picked from three pictures: "Fish" needs Fish0, Fish1 and Fish2 besides FishStore.
Draggable* AddRawStore(GameObject* parent, const std::string& food, Vector3 at, Vector2 size) {
    GameObject* go = MakePicture(food + "Store", parent, at, food + "Store", size, ItemOrder - 1);
    auto* draggable = MakeDraggableItem(go, size, FoodSet({food}, FoodState::Raw));
    auto* onDrag = go->AddComponent<GameplayItemOnDragSpriteHandler>();
    onDrag->_itemName = food;
    onDrag->_spritesPerLevel = {food + "0", food + "1", food + "2"};
    onDrag->_spriteRenderer = go->GetComponent<SpriteRenderer>();
    auto* unlock = go->AddComponent<RawFoodActivationController>();
    unlock->_itemName = food;
    unlock->_draggable = draggable;
    // The lock is a sibling at the same place, one order above the store's picture, so it covers
    // the store without moving with it.
    unlock->_DisableWhenUnlocked = MakePicture(food + "Locked", parent, at, "ItemLocked", {0.6f, 0.6f}, ItemOrder);

    Ref<Draggable> carried(draggable);
    Ref<GameplayItemOnDragSpriteHandler> look(onDrag);
    draggable->_onDragBeginEvent.AddPersistentListener([look] { if (look) look->SetOnDragSprite(); });
    draggable->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
    // The store's picture returns only when the tween is done, so the food still looks like a
    // piece on its way back. The drop listener below has to restore it as well.
    draggable->_onTweenCompleteEvent.AddPersistentListener([look] { if (look) look->SetOriginalSprite(); });
    draggable->_onSuccessfulDropEvent.AddPersistentListener([carried, look] {
        if (carried) carried->ResetDraggedObjectProperties();
        if (look) look->SetOriginalSprite();
    });
    return draggable;
}

Button* AddRawFoodButton(GameObject* parent, const std::string& food, Vector3 at, std::function<void()> onClick,
                         Vector2 size) {
    GameObject* go = MakePicture(food + "Button", parent, at, food + "Store", size, StationOrder);
    auto* button = MakeWorldButton(go, size, std::move(onClick));
    auto* unlock = go->AddComponent<RawFoodActivationController>();
    unlock->_itemName = food;
    unlock->_button = button;
    // Here the lock is a child of the button, hence the zero offset.
    unlock->_DisableWhenUnlocked = MakePicture("Locked", go, {0, 0, 0}, "ItemLocked", {0.6f, 0.6f}, ItemOrder);
    return button;
}

void AddRefillableFood(GameObject* parent, const std::string& food, Vector3 at) {
    GameObject* counter = Make(food + "Counter", parent, at);
    auto* refill = counter->AddComponent<RefillableFood>();
    // Glasses are 0.45 wide but 0.25 apart, running from x -1.1 to 1.15, so neighbours overlap;
    // the rising order puts each one in front of the glass to its left.
    for (int i = 0; i < RefillPortions; ++i) {
        refill->_portions.emplace_back(MakePicture(food + std::to_string(i), counter,
                                                   {-1.1f + 0.25f * static_cast<float>(i), 0, 0}, food + "Glass",
                                                   {0.45f, 0.8f}, ItemOrder + i));
    }
    // One draggable stands for the whole row: its 2.8 wide collider covers the glasses, and the
    // stock component is told about each drag.
    GameObject* go = Make(food + "Portion", counter, {0, 0, 0});
    auto* draggable = MakeDraggableItem(go, {2.8f, 0.9f}, FoodSet({food}, FoodState::ReadyForCustomer));
    // A child of the draggable, so it moves with it. It is hidden until a drag begins, and order +
    // 20 keeps it in front of the row, whose last glass has + 9.
    GameObject* carriedGlass = MakePicture("Carried" + food, go, {0, 0, 0}, food + "Glass", {0.45f, 0.8f}, ItemOrder + 20);
    carriedGlass->SetActive(false);
    refill->_draggable = draggable;

    Ref<Draggable> carried(draggable);
    Ref<RefillableFood> stock(refill);
    Ref<GameObject> glass(carriedGlass);
    draggable->_onDragBeginEvent.AddPersistentListener([stock, glass] {
        if (stock) stock->OnBeginDrag();
        if (glass) glass->SetActive(true);
    });
    draggable->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
    draggable->_onTweenCompleteEvent.AddPersistentListener([stock, glass] {
        if (glass) glass->SetActive(false);
        // The stock hears of a failed drop only after the tween, when the carried glass is already
        // hidden, so the returned glass and the carried one are not shown together.
        if (stock) stock->OnFailedDrop();
    });
    draggable->_onSuccessfulDropEvent.AddPersistentListener([carried, stock, glass] {
        if (glass) glass->SetActive(false);
        if (stock) stock->OnSuccessfulDrop();
        if (carried) carried->ResetDraggedObjectProperties();
    });
}

void AddTrashBin(GameObject* parent, const std::vector<std::string>& foods, Vector3 at) {
    GameObject* go = MakePicture("TrashBin", parent, at, "TrashBin", {1.3f, 1.6f}, StationOrder);
    go->AddComponent<BoxCollider2D>()->size = {1.3f, 1.6f};
    auto* bin = go->AddComponent<TrashBin>();
    // The bin is given these foods in their raw state.
    bin->_droppableFoodSets.push_back({FoodSet(foods, FoodState::Raw), true});
    GameObject* lid = MakePicture("Lid", go, {0, 0.85f, 0}, "TrashBinLidClosed", {1.4f, 0.4f}, StationOrder + 1);
    bin->_lidImage = lid->GetComponent<SpriteRenderer>();
    bin->_closedLidSprite = "TrashBinLidClosed";
    bin->_openLidSprite = "TrashBinLidOpen";
    GameObject* lost = Make("LostMoney", go, {0, 1.3f, 0});
    lost->AddComponent<LostMoneyNote>()->_start = {0, 1.3f, 0};
    auto* text = lost->AddComponent<WorldText>();
    text->sortingLayerName = SortingLayer::OnAir;
    text->size = {1.4f, 0.5f};
    text->fontSize = 4;  // world texts are sized in tenths of a world unit
    text->color = {0.85f, 0.1f, 0.1f, 1};
    // Switched off once its fields are set; activating it later starts the flight.
    lost->SetActive(false);
    bin->_lostMoney = lost;
    bin->_reducedMoneyText = text;
    bin->_onDropSound = AudioClip::Load("TrashDrop");
}

// `food` names what is cooked, while `carried` lists the foods the draggable brings to a drop
// target; the two may differ. An empty `sprite` falls back to the food's name: "Fish" uses
// FishRaw, FishCooked and FishBurnt, and with the sprite "Tray" it uses TrayRaw and so on.
CookedItem AddCookedItem(CookingAppliance* appliance, const std::string& food, std::vector<std::string> carried,
                         Vector3 at, Vector2 size, std::function<void()> onTaken, const std::string& sprite) {
    const std::string look = sprite.empty() ? food : sprite;
    GameObject* item = Make(food, &appliance->gameObject(), at);
    auto* renderer = Picture(item, look + "Raw", size);
    auto* draggable = MakeDraggableItem(item, size, FoodSet(std::move(carried), FoodState::Raw));
    auto* cookable = item->AddComponent<Cookable>();
    cookable->_foodName = food;
    // The steam sits 0.6 of the height above the item's centre, so at 0.6 for an item 1 high.
    cookable->_isCookingObject = MakePicture("Steam", item, {0, size.y * 0.6f, 0}, "CookingSteam", {0.6f, 0.4f},
                                             ItemOrder + 1);
    cookable->_onStartCookingSound = AudioClip::Load("FoodFrying");
    cookable->_onReadySound = AudioClip::Load("FoodReady");
    cookable->_onBurntSound = AudioClip::Load("FoodBurnt");

    Ref<SpriteRenderer> picture(renderer);
    Ref<Draggable> carriedItem(draggable);
    // Makes one listener per cooking state, changing the picture and the carried food's state
    // together, so that a drop target reads the state the player sees. The suffix is kept as a
    // bare pointer, so pass string literals, which outlive the listener.
    auto show = [picture, carriedItem, look](const char* suffix, FoodState state) {
        return [picture, carriedItem, look, suffix, state] {
            if (picture) picture->sprite = look + suffix;
            if (carriedItem) carriedItem->FoodSet().FoodState = state;
        };
    };
    cookable->_onRawEvent.AddPersistentListener(show("Raw", FoodState::Raw));
    cookable->_onReadyEvent.AddPersistentListener(show("Cooked", FoodState::Cooked));
    cookable->_onBurntEvent.AddPersistentListener(show("Burnt", FoodState::Burnt));

    Ref<CookingAppliance> owner(appliance);
    // Cooking pauses while the item is in the player's hand and goes on once it has tweened back;
    // without the pause it could burn in mid-air.
    draggable->_onDragBeginEvent.AddPersistentListener([owner] { if (owner) owner->Pause(); });
    draggable->_onDragEndEvent.AddPersistentListener([carriedItem] { if (carriedItem) carriedItem->Tween(); });
    draggable->_onTweenCompleteEvent.AddPersistentListener([owner] { if (owner) owner->Continue(); });
    // The appliance is stopped and the item reset before `onTaken` runs, so the callback finds
    // both ready for another round. It may be empty.
    draggable->_onSuccessfulDropEvent.AddPersistentListener([owner, carriedItem, onTaken] {
        if (owner) owner->Stop();
        if (carriedItem) carriedItem->ResetDraggedObjectProperties();
        if (onTaken) onTaken();
    });
    appliance->_cookables.emplace_back(cookable);
    // The item starts hidden, and its place in the appliance's list is how the appliance reaches
    // it.
    item->SetActive(false);
    return {cookable, draggable, item};
}

} // namespace KitchenStationBuilder
