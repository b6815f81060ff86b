/*
 * Builds the Pizza kitchen once, out of pictures, drop zones and draggable foods, and joins them
 * through listeners on their events. A dough lies on a plate and collects toppings there, is
 * dropped raw on an oven, bakes through raw, cooked and burnt pictures, and comes back to a plate
 * as cooked food to be served from it. Pieces are shown, hidden and reused, not created per pizza.
 * Zones take food by name and state, so the FoodSet given to a draggable has to agree with the one
 * pushed on the zone meant to receive it. Listeners hold Ref handles and test them before each
 * use.
 */
#include "scenes/PizzaStations.h"

#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "gameplay/kitchen/KitchenEquipmentCapacitySetter.h"
#include "gameplay/stations/pizza/PizzaFriedMushrooms.h"
#include "gameplay/stations/pizza/PizzaIngredientsSetter.h"
#include "gameplay/stations/pizza/PizzaOvenPlate.h"
#include "gameplay/stations/pizza/PizzaPlate.h"
#include "gameplay/stations/pizza/PizzaPlates.h"
#include "gameplay/stations/pizza/PizzaRawPizza.h"
#include "gameplay/kitchen/RawFoodActivationController.h"
#include "scenes/KitchenStationBuilder.h"

using namespace engine;
using namespace KitchenStationBuilder;

namespace {

// The capacity setter, the level pictures and the appliance are all given this one name, so they
// stay tied to the same item.
constexpr const char* PizzaOvenName = "PizzaOven";
constexpr const char* Soda = "Soda";  // the stage's refillable food
// The shape names are food names and also stems of object and sprite names: the code appends
// "Raw", "Cooked", "Burnt" and "Dough" to them. A renamed shape needs sprites to match.
constexpr const char* BreadRound = PizzaPlate::BreadRound;
constexpr const char* BreadSquare = PizzaPlate::BreadSquare;
using Toppings = PizzaIngredientsSetter;

// The most places any upgrade gives.
constexpr int OvenPlaces = 4;
// A fixed number: unlike the ovens, the plates get no capacity setter.
constexpr int Plates = 3;
constexpr int FriedMushroomPlaces = 4;

// Mushrooms are left out because a dough takes them cooked, not raw. The order here is the
// left-to-right order of the stores, and AddPizzaStations walks the list with a literal 5, so a
// change in length needs that bound changed too.
const char* const RawToppings[] = {Toppings::Sauce, Toppings::Cheese, Toppings::Pepperoni, Toppings::BellPepper,
                                   Toppings::Olive};

// Only carries the six handles from AddToppings to the caller, which copies them into the fields
// of its own component.
struct ToppingPictures {
    Ref<GameObject> cheese, sauce, pepperoni, mushroom, bellPepper, olive;
};

// The six topping pictures on a pizza picture, hidden.
ToppingPictures AddToppings(GameObject* pizza) {
    // The pizza's name is part of each topping's name, so the toppings of different pizza pictures
    // can be told apart in the scene.
    auto add = [pizza](const std::string& food, Vector3 at, int order) {
        GameObject* go = MakePicture(food + "On" + pizza->name(), pizza, at, food + "Topping", {0.9f, 0.6f}, order);
        go->SetActive(false);
        return Ref<GameObject>(go);
    };
    ToppingPictures pictures;
    // Sauce lies lowest, cheese over it, and the other four share the layer above, each moved
    // towards its own corner so that they can be told apart.
    pictures.sauce = add(Toppings::Sauce, {0, 0, 0}, ItemOrder + 1);
    pictures.cheese = add(Toppings::Cheese, {0, 0, 0}, ItemOrder + 2);
    pictures.pepperoni = add(Toppings::Pepperoni, {-0.2f, 0.1f, 0}, ItemOrder + 3);
    pictures.mushroom = add(Toppings::Mushroom, {0.2f, 0.1f, 0}, ItemOrder + 3);
    pictures.bellPepper = add(Toppings::BellPepper, {-0.2f, -0.15f, 0}, ItemOrder + 3);
    pictures.olive = add(Toppings::Olive, {0.2f, -0.15f, 0}, ItemOrder + 3);
    return pictures;
}

// Makes one pizza picture that can be dragged and can show toppings. Its food set starts with a
// state but no names, because shape and toppings are not known while the scene is built. The
// picture is left visible; hiding it is up to the caller.
PizzaIngredientsSetter* AddPizzaPicture(GameObject* parent, const std::string& name, const std::string& sprite,
                                        FoodState carried) {
    GameObject* go = MakePicture(name, parent, {0, 0, 0}, sprite, {1.3f, 1.0f}, ItemOrder);
    auto* setter = go->AddComponent<PizzaIngredientsSetter>();
    setter->_pizza = go;
    setter->_draggable = MakeDraggableItem(go, {1.4f, 1.1f}, FoodSet({}, carried));
    const ToppingPictures t = AddToppings(go);
    setter->_cheese = t.cheese;
    setter->_sauce = t.sauce;
    setter->_pepperoni = t.pepperoni;
    setter->_mushroom = t.mushroom;
    setter->_bellPepper = t.bellPepper;
    setter->_olive = t.olive;
    return setter;
}

// ------------------------------------------------------------------ ovens

// One dough shape baking on an oven plate: its raw, baked and burnt pictures.
void AddOvenPizza(PizzaOvenPlate* slot, CookingAppliance* oven, GameObject* plate, const std::string& shape,
                  Ref<PizzaIngredientsSetter>& raw, Ref<PizzaIngredientsSetter>& cooked,
                  Ref<PizzaIngredientsSetter>& burnt) {
    // The three pictures lie on the same spot inside this group, so only one of them should be
    // visible at a time; the listeners below see to that.
    GameObject* group = Make(shape + "InOven", plate, {0, 0.05f, 0});
    auto* cookable = group->AddComponent<Cookable>();
    cookable->_foodName = shape;
    raw = AddPizzaPicture(group, "Raw" + shape, shape + "Raw", FoodState::Raw);
    cooked = AddPizzaPicture(group, "Cooked" + shape, shape + "Cooked", FoodState::Cooked);
    burnt = AddPizzaPicture(group, "Burnt" + shape, shape + "Burnt", FoodState::Burnt);
    // Taken only after the three setters are filled in: raw, cooked and burnt are references to
    // the caller's fields, and the handles copy what those hold now.
    Ref<GameObject> rawPicture(raw->_pizza), cookedPicture(cooked->_pizza), burntPicture(burnt->_pizza);
    // Makes the listener for one stage. look(1), for example, shows the cooked picture and hides
    // the raw and burnt ones, so a stage never depends on which picture was visible before.
    auto look = [rawPicture, cookedPicture, burntPicture](int shown) {
        return [rawPicture, cookedPicture, burntPicture, shown] {
            if (rawPicture) rawPicture->SetActive(shown == 0);
            if (cookedPicture) cookedPicture->SetActive(shown == 1);
            if (burntPicture) burntPicture->SetActive(shown == 2);
        };
    };
    Ref<PizzaOvenPlate> zone(slot);
    cookable->_onRawEvent.AddPersistentListener(look(0));
    cookable->_onReadyEvent.AddPersistentListener(look(1));
    // Baked: the plate slides out with the pizza.
    cookable->_onReadyEvent.AddPersistentListener([zone] { if (zone) zone->PlayPlateOutTween(); });
    cookable->_onBurntEvent.AddPersistentListener(look(2));
    Ref<CookingAppliance> appliance(oven);
    // Each stage's picture has a draggable of its own, so the same wiring is needed three times.
    for (PizzaIngredientsSetter* setter : {raw.get(), cooked.get(), burnt.get()}) {
        Ref<Draggable> carried(setter->_draggable);
        // Baking pauses when a drag begins. The end of the drag only starts the tween, and the
        // oven continues when that tween completes, so it stays paused while the pizza is on its
        // way.
        carried->_onDragBeginEvent.AddPersistentListener([appliance] { if (appliance) appliance->Pause(); });
        carried->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
        carried->_onTweenCompleteEvent.AddPersistentListener([appliance] { if (appliance) appliance->Continue(); });
        // Taken to a plate or the bin: the oven is empty and takes the next pizza.
        carried->_onSuccessfulDropEvent.AddPersistentListener([appliance, carried, zone] {
            if (appliance) appliance->Stop();
            if (carried) carried->ResetDraggedObjectProperties();
            if (zone) zone->SetEnabled(true);
        });
        // Called once per shape, this leaves six draggables in the slot: three stages of the round
        // pizza, then three of the square one.
        slot->_draggables.push_back(carried);
    }
    // The position in this list follows the order of the calls in AddOvens: round is 0, square is
    // 1.
    oven->_cookables.emplace_back(cookable);
    group->SetActive(false);
}

// Builds the full number of ovens whatever the player owns, and hands them to the capacity setter
// from left to right. With a step of 2.6 the centres are -3.9, -1.3, 1.3 and 3.9, so the row is
// centred on the kitchen.
void AddOvens(GameObject* stations) {
    GameObject* row = Make("PizzaOvens", stations, {0, 1.3f, 0});
    auto* capacity = row->AddComponent<KitchenEquipmentCapacitySetter>();
    capacity->_itemName = PizzaOvenName;
    for (int i = 0; i < OvenPlaces; ++i) {
        GameObject* go = MakePicture("PizzaOven" + std::to_string(i), row,
                                     {-3.9f + 2.6f * static_cast<float>(i), 0, 0}, "PizzaOven", {2.3f, 1.7f},
                                     StationOrder);
        ShowLevelPictures(go, PizzaOvenName);
        go->AddComponent<BoxCollider2D>()->size = {2.3f, 1.7f};
        auto* oven = go->AddComponent<CookingAppliance>();
        oven->_cookingApplianceName = PizzaOvenName;
        auto* slot = go->AddComponent<PizzaOvenPlate>();
        slot->_cookinAppliance = oven;
        // An oven takes either shape, but only raw. A baked pizza carries another state and is
        // meant for a plate.
        for (const char* shape : {BreadRound, BreadSquare}) {
            slot->_droppableFoodSets.push_back({FoodSet({shape}, FoodState::Raw), true});
        }
        GameObject* plate = MakePicture("OvenPlate" + std::to_string(i), go, {0, -0.2f, 0}, "PizzaOvenPlate",
                                        {1.6f, 1.2f}, StationOrder + 1);
        // The pizza groups are children of this plate, so whatever moves the plate moves the pizza
        // on it.
        slot->_plateTransform = plate;
        AddOvenPizza(slot, oven, plate, BreadRound, slot->_rawBreadRound, slot->_cookedBreadRound,
                     slot->_burntBreadRound);
        AddOvenPizza(slot, oven, plate, BreadSquare, slot->_rawBreadSquare, slot->_cookedBreadSquare,
                     slot->_burntBreadSquare);
        capacity->_capacities.emplace_back(go);
    }
}

// ------------------------------------------------------------------ plates

GameObject* AddDough(GameObject* plateObject, PizzaPlate* plate, const std::string& shape, int index) {
    // A dough plays two parts: it is a drop zone that receives toppings, and a draggable that is
    // itself dropped on an oven. Both components sit on the same object.
    GameObject* go = MakePicture(shape + std::to_string(index), plateObject, {0, 0.05f, 0}, shape + "Dough",
                                 {1.3f, 1.0f}, ItemOrder);
    auto* draggable = MakeDraggableItem(go, {1.4f, 1.1f}, FoodSet({shape}, FoodState::Raw));
    auto* raw = go->AddComponent<PizzaRawPizza>();
    raw->_breadType = shape;
    raw->_draggable = draggable;
    for (const char* topping : RawToppings) {
        raw->_droppableFoodSets.push_back({FoodSet({topping}, FoodState::Raw), true});
    }
    // Matches the set of the portions made in AddMushroomFryer; a mushroom in the raw state is not
    // on this list.
    raw->_droppableFoodSets.push_back({FoodSet({Toppings::Mushroom}, FoodState::Cooked), true});
    const ToppingPictures t = AddToppings(go);
    raw->_cheese = t.cheese;
    raw->_sauce = t.sauce;
    raw->_pepperoni = t.pepperoni;
    raw->_mushroom = t.mushroom;
    raw->_bellPepper = t.bellPepper;
    raw->_olive = t.olive;
    Ref<Draggable> carried(draggable);
    Ref<PizzaRawPizza> zone(raw);
    Ref<PizzaPlate> plateZone(plate);
    draggable->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
    // Into the oven (or the bin): the plate is free and takes a baked pizza.
    draggable->_onSuccessfulDropEvent.AddPersistentListener([carried, zone, plateZone] {
        // The same dough object serves the next pizza on this plate, so its food set and drag
        // state are put back and it is hidden instead of destroyed. Without the reset, the next
        // dough would start with this one's foods.
        if (zone) zone->ResetFoodSet();
        if (carried) {
            carried->ResetDraggedObjectProperties();
            carried->gameObject().SetActive(false);
        }
        if (plateZone) plateZone->SetEnabled(true);
    });
    go->SetActive(false);
    return go;
}

// Looks like the cooked pizza in the oven, with the same sprite, but carries the ReadyForCustomer
// state in place of Cooked, which is what the plates ask for.
PizzaIngredientsSetter* AddServedPizza(GameObject* plateObject, PizzaPlate* plate, const std::string& shape,
                                       int index) {
    PizzaIngredientsSetter* setter =
        AddPizzaPicture(plateObject, "Cooked" + shape + std::to_string(index), shape + "Cooked", FoodState::ReadyForCustomer);
    Ref<PizzaIngredientsSetter> served(setter);
    Ref<Draggable> carried(setter->_draggable);
    Ref<PizzaPlate> plateZone(plate);
    carried->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
    // Served or thrown away: the plate is empty again.
    carried->_onSuccessfulDropEvent.AddPersistentListener([served, carried, plateZone] {
        if (served) {
            // The object is kept for the next baked pizza, so its foods are switched off before
            // the picture is hidden.
            served->DisableAllFoods();
            if (served->_pizza) served->_pizza->SetActive(false);
        }
        if (carried) carried->ResetDraggedObjectProperties();
        if (plateZone) plateZone->SetEnabled(true);
    });
    setter->_pizza->SetActive(false);
    return setter;
}

// Each plate holds four hidden alternatives, a dough and a baked pizza for either shape. The
// plates stand at -3.4, 0 and 3.4 and are listed in that order.
void AddPlates(GameObject* stations) {
    GameObject* row = Make("PizzaPlates", stations, {0, -2.1f, 0});
    auto* plates = row->AddComponent<PizzaPlates>();
    for (int i = 0; i < Plates; ++i) {
        GameObject* go = MakePicture("PizzaPlate" + std::to_string(i), row, {-3.4f + 3.4f * static_cast<float>(i), 0, 0},
                                     "PizzaPlate", {2.2f, 1.5f}, StationOrder);
        go->AddComponent<BoxCollider2D>()->size = {2.2f, 1.5f};
        auto* plate = go->AddComponent<PizzaPlate>();
        for (const char* shape : {BreadRound, BreadSquare}) {
            plate->_droppableFoodSets.push_back({FoodSet({shape}, FoodState::Cooked), true});
        }
        plate->_breadRound = AddDough(go, plate, BreadRound, i);
        plate->_breadSquare = AddDough(go, plate, BreadSquare, i);
        plate->_cookedBreadRound = AddServedPizza(go, plate, BreadRound, i);
        plate->_cookedBreadSquare = AddServedPizza(go, plate, BreadSquare, i);
        plates->_plates.emplace_back(plate);
    }
    // A dough button names a shape, not a plate, so it calls the component of the whole row.
    Ref<PizzaPlates> station(plates);
    AddRawFoodButton(stations, BreadRound, {-1.3f, -3.9f, 0}, [station] { if (station) station->OnBreadRoundClick(); },
                     {1.3f, 0.9f});
    AddRawFoodButton(stations, BreadSquare, {1.3f, -3.9f, 0}, [station] { if (station) station->OnBreadSquareClick(); },
                     {1.3f, 0.9f});
}

// ------------------------------------------------------------------ mushrooms

void AddMushroomFryer(GameObject* stations) {
    GameObject* go = MakePicture("MushroomFryer", stations, {3.9f, -3.9f, 0}, "MushroomFryer", {1.3f, 1.0f},
                                 StationOrder);
    ShowLevelPictures(go, PizzaFriedMushrooms::MushroomFryerName);
    auto* fryer = go->AddComponent<CookingAppliance>();
    fryer->_cookingApplianceName = PizzaFriedMushrooms::MushroomFryerName;
    Ref<CookingAppliance> appliance(fryer);
    // A click on an occupied fryer does nothing, so a running batch is not started over. Index 0
    // is the mushroom, the one food added to this fryer below.
    auto* button = MakeWorldButton(go, {1.3f, 1.0f}, [appliance] {
        if (appliance && !appliance->IsOccupied()) appliance->StartCooking(0);
    });
    // Locked with the mushrooms it fries.
    auto* unlock = go->AddComponent<RawFoodActivationController>();
    unlock->_itemName = Toppings::Mushroom;
    unlock->_button = button;
    // A sibling at the fryer's position, not its child, so it can be hidden without touching the
    // fryer.
    unlock->_DisableWhenUnlocked = MakePicture("MushroomFryerLocked", stations, {3.9f, -3.9f, 0}, "ItemLocked",
                                               {0.6f, 0.6f}, ItemOrder);

    GameObject* row = Make("FriedMushrooms", stations, {3.9f, -5.5f, 0});
    auto* fried = row->AddComponent<PizzaFriedMushrooms>();
    for (int i = 0; i < FriedMushroomPlaces; ++i) {
        GameObject* portion = MakePicture("FriedMushroom" + std::to_string(i), row,
                                          {-0.9f + 0.6f * static_cast<float>(i), 0, 0}, "MushroomFried",
                                          {0.55f, 0.55f}, ItemOrder + i);
        // Each portion is dragged on its own and stays hidden until a batch is ready.
        WirePortion(MakeDraggableItem(portion, {0.55f, 0.7f}, FoodSet({Toppings::Mushroom}, FoodState::Cooked)));
        portion->SetActive(false);
        fried->_friedMushrooms.emplace_back(portion);
    }
    Ref<PizzaFriedMushrooms> batch(fried);
    CookedItem frying = AddCookedItem(fryer, Toppings::Mushroom, {Toppings::Mushroom}, {0, 0.1f, 0}, {0.9f, 0.5f});
    // The fried batch moves to its places and the fryer is empty again.
    frying.cookable->_onReadyEvent.AddPersistentListener([batch, appliance] {
        if (batch) batch->OnFriedMushroomReady();
        if (appliance) appliance->Stop();
    });
}

} // namespace

void AddPizzaStations(Scene& scene) {
    GameObject* stations = StationsParent(scene);
    // Order -10 keeps the counter behind the stations standing on it.
    MakePicture("Counter", stations, {0, -3.0f, 0}, "PizzaCounter", {10.8f, 9.0f}, -10);
    AddOvens(stations);
    AddPlates(stations);
    AddMushroomFryer(stations);
    // The stores stand at -4.4, -2.95, -1.5, -0.05 and 1.4. That leaves the right end of the row
    // to the fried mushrooms, whose first portion is at 3.9 - 0.9 = 3.0.
    for (int i = 0; i < 5; ++i) {
        AddRawStore(stations, RawToppings[i], {-4.4f + 1.45f * static_cast<float>(i), -5.5f, 0}, {1.2f, 0.9f});
    }
    AddRefillableFood(stations, Soda, {-2.0f, -7.4f, 0});
    // Both shapes and the six toppings are listed, since a pizza thrown away can be any mix of
    // them.
    AddTrashBin(stations,
                {BreadRound, BreadSquare, Toppings::Cheese, Toppings::Sauce, Toppings::Pepperoni, Toppings::Mushroom,
                 Toppings::BellPepper, Toppings::Olive},
                {3.9f, -7.4f, 0});
}
