/*
 * Builds the Pastry kitchen's stations and wires the path of a cake through them. A mold on a tray
 * takes a raw cake base, the pair goes into an oven, and the cooked pair is dropped on a tray,
 * where a baked item takes fruits and creams before it is served. The stations agree only through
 * food sets, so the mold, base and state named by one must match what the next accepts. Trays and
 * ovens are drop zones that the drag handlers enable again once their item has left.
 */
#include "scenes/PastryStations.h"

#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "gameplay/kitchen/KitchenEquipmentCapacitySetter.h"
#include "gameplay/stations/pastry/PastryCake.h"
#include "gameplay/stations/pastry/PastryCupcake.h"
#include "gameplay/stations/pastry/PastryMold.h"
#include "gameplay/stations/pastry/PastryOven.h"
#include "gameplay/stations/pastry/PastryProperMoldObjectSetter.h"
#include "gameplay/stations/pastry/PastryTray.h"
#include "gameplay/stations/pastry/PastryTrays.h"
#include "scenes/KitchenStationBuilder.h"

using namespace engine;
using namespace KitchenStationBuilder;

namespace {

constexpr const char* OvenName = "Oven";
constexpr const char* Tea = "Tea";  // the stage's refillable food
constexpr const char* CakeBase = PastryMold::CakeBase;
constexpr const char* CakeMold = PastryTray::CakeMold;
constexpr const char* CupcakeMold = PastryTray::CupcakeMold;

// The most places any upgrade gives, and the looks of a mold per upgrade level.
constexpr int OvenPlaces = 4;
constexpr int Trays = 3;
// Sets the length of both per-level lists of a mold, its looks and its cake base pictures, with
// the level as index from 0 to 3. Each level needs its own sprite for both.
constexpr int MoldLevels = 4;

const char* const Fruits[] = {PastryCake::Cherry, PastryCake::Kiwi, PastryCake::Strawberry};
const char* const Creams[] = {PastryCake::VanillaWhippedCream, PastryCake::ChocolateWhippedCream};

// ------------------------------------------------------------------ ovens

void AddOvens(GameObject* stations) {
    GameObject* row = Make("Ovens", stations, {0, 1.2f, 0});
    auto* capacity = row->AddComponent<KitchenEquipmentCapacitySetter>();
    capacity->_itemName = OvenName;
    for (int i = 0; i < OvenPlaces; ++i) {
        // Centres lie at -3.9, -1.3, 1.3 and 3.9, symmetric about the row's middle; at 2.3 wide,
        // the ovens keep a gap of 0.3.
        GameObject* go = MakePicture("Oven" + std::to_string(i), row, {-3.9f + 2.6f * static_cast<float>(i), 0, 0},
                                     "Oven", {2.3f, 1.7f}, StationOrder);
        ShowLevelPictures(go, OvenName);
        go->AddComponent<BoxCollider2D>()->size = {2.3f, 1.7f};
        auto* appliance = go->AddComponent<CookingAppliance>();
        appliance->_cookingApplianceName = OvenName;
        auto* oven = go->AddComponent<PastryOven>();
        oven->_cookingAppliance = appliance;
        for (const char* mold : {CakeMold, CupcakeMold}) {
            // The oven lists a mold together with its base, both raw. The two AddCookedItem calls
            // below name the same pairs, so a mold accepted here has a cooked item to become.
            oven->_droppableFoodSets.push_back({FoodSet({mold, CakeBase}, FoodState::Raw), true});
        }
        // The doors are drawn at a higher order than the items, so the closed one covers what
        // bakes behind it. The oven starts closed, with only the open picture hidden.
        oven->_doorClosed = MakePicture("DoorClosed", go, {0, -0.1f, 0}, "OvenDoorClosed", {1.9f, 1.1f}, ItemOrder + 5);
        oven->_doorOpen = MakePicture("DoorOpen", go, {0, -0.7f, 0}, "OvenDoorOpen", {1.9f, 0.4f}, ItemOrder + 5);
        oven->_doorOpen->SetActive(false);
        Ref<PastryOven> zone(oven);
        // Taken out (or thrown away): the oven takes the next mold.
        auto emptied = [zone] { if (zone) zone->SetEnabled(true); };
        AddCookedItem(appliance, CakeMold, {CakeMold, CakeBase}, {0, 0.3f, 0}, {1.2f, 0.8f}, emptied, "Cake");
        AddCookedItem(appliance, CupcakeMold, {CupcakeMold, CakeBase}, {0, 0.3f, 0}, {0.8f, 0.8f}, emptied, "Cupcake");
        // Every place is built up front and listed from left to right for the capacity setter,
        // which knows them by the item name set above.
        capacity->_capacities.emplace_back(go);
    }
}

// ------------------------------------------------------------------ trays

void AddMoldLooks(GameObject* mold, const std::string& moldName) {
    auto* looks = mold->AddComponent<PastryProperMoldObjectSetter>();
    looks->_moldType = moldName;
    for (int level = 0; level < MoldLevels; ++level) {
        // All looks share one spot and are added in level order, since the position in the list is
        // the level.
        looks->_objectsPerLevel.emplace_back(MakePicture(moldName + "Look" + std::to_string(level), mold, {0, 0, 0},
                                                         moldName + std::to_string(level), {1.2f, 0.8f}, ItemOrder));
    }
}

// An item on a tray: refused, it flies back; taken, it empties its zone, hides, and frees the tray.
template <class Zone>
void WireLeavesTray(Draggable* draggable, Zone* zone, PastryTray* tray) {
    // The handlers stay on the draggable after this function returns, so they hold Refs and test
    // each one before use.
    Ref<Draggable> carried(draggable);
    Ref<Zone> zoneRef(zone);
    Ref<PastryTray> trayZone(tray);
    draggable->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
    draggable->_onSuccessfulDropEvent.AddPersistentListener([carried, zoneRef, trayZone] {
        // Zone must have ResetFoodSet; PastryMold and both baked types are used here. Emptying it
        // matters because the object is hidden and not destroyed: its next use must not start with
        // the old base or toppings.
        if (zoneRef) zoneRef->ResetFoodSet();
        if (carried) {
            carried->ResetDraggedObjectProperties();
            carried->gameObject().SetActive(false);
        }
        // Done last, so the tray takes a new item only after the old one is emptied and hidden.
        if (trayZone) trayZone->SetEnabled(true);
    });
}

GameObject* AddMold(GameObject* trayObject, PastryTray* tray, const std::string& moldName, int index) {
    GameObject* go = Make(moldName + std::to_string(index), trayObject, {0, 0.1f, 0});
    // The set starts with the mold alone; the base is a separate food that the drop zone below
    // accepts.
    auto* draggable = MakeDraggableItem(go, {1.4f, 1.0f}, FoodSet({moldName}, FoodState::Raw));
    auto* mold = go->AddComponent<PastryMold>();
    mold->_itemName = moldName;
    mold->_draggable = draggable;
    mold->_droppableFoodSets.push_back({FoodSet({CakeBase}, FoodState::Raw), true});
    AddMoldLooks(go, moldName);
    for (int level = 0; level < MoldLevels; ++level) {
        // One base picture per mold level, drawn one order above the mold's look and hidden while
        // the mold is empty.
        GameObject* base = MakePicture("CakeBase" + std::to_string(level), go, {0, 0.05f, 0},
                                       "CakeBaseInMold" + std::to_string(level), {1.0f, 0.5f}, ItemOrder + 1);
        base->SetActive(false);
        mold->_cakeBasesPerMoldLevel.emplace_back(base);
    }
    // Into the oven (or the bin): the tray is free and takes a baked mold.
    WireLeavesTray(draggable, mold, tray);
    // A tray's two molds and two baked items all lie in the same place and all start hidden.
    go->SetActive(false);
    return go;
}

// Decorated needs the draggable, the food sets, the five topping lists and ResetFoodSet; the cake
// and the cupcake differ here only in type, picture and mold.
template <class Decorated>
GameObject* AddBaked(GameObject* trayObject, PastryTray* tray, const std::string& name, const std::string& mold,
                     int index) {
    GameObject* go = MakePicture(name + std::to_string(index), trayObject, {0, 0.15f, 0}, name, {1.4f, 1.0f},
                                 ItemOrder);
    // The tray accepts this pair as Cooked, while the item shown on it carries it as
    // ReadyForCustomer, the state in which it can be served.
    auto* draggable = MakeDraggableItem(go, {1.5f, 1.1f}, FoodSet({mold, CakeBase}, FoodState::ReadyForCustomer));
    auto* decorated = go->AddComponent<Decorated>();
    decorated->_draggable = draggable;
    for (const char* food : Fruits) {
        decorated->_droppableFoodSets.push_back({FoodSet({food}, FoodState::Raw), true});
    }
    for (const char* food : Creams) {
        decorated->_droppableFoodSets.push_back({FoodSet({food}, FoodState::Raw), true});
    }
    // Makes a hidden topping picture on this item; the item's name, such as "Cake0", ends the
    // picture's name and so keeps it distinct between trays.
    auto topping = [go](const std::string& food, Vector3 at, int order) {
        GameObject* picture = MakePicture(food + "On" + go->name(), go, at, food + "Topping", {0.35f, 0.35f}, order);
        picture->SetActive(false);
        return Ref<GameObject>(picture);
    };
    decorated->_cherry = {topping(PastryCake::Cherry, {-0.35f, 0.35f, 0}, ItemOrder + 3)};
    decorated->_kiwi = {topping(PastryCake::Kiwi, {0, 0.4f, 0}, ItemOrder + 3)};
    decorated->_strawberry = {topping(PastryCake::Strawberry, {0.35f, 0.35f, 0}, ItemOrder + 3)};
    // Both creams share one spot, one order below the fruits, so that fruit is drawn on top of the
    // cream.
    decorated->_vanillaWhippedCream = {topping(PastryCake::VanillaWhippedCream, {0, 0.2f, 0}, ItemOrder + 2)};
    decorated->_chocolateWhippedCream = {topping(PastryCake::ChocolateWhippedCream, {0, 0.2f, 0}, ItemOrder + 2)};
    // Served or thrown away: the tray is free again.
    WireLeavesTray(draggable, decorated, tray);
    go->SetActive(false);
    return go;
}

void AddTrays(GameObject* stations) {
    GameObject* row = Make("Trays", stations, {0, -2.0f, 0});
    auto* trays = row->AddComponent<PastryTrays>();
    for (int i = 0; i < Trays; ++i) {
        GameObject* go = MakePicture("Tray" + std::to_string(i), row, {-3.4f + 3.4f * static_cast<float>(i), 0, 0},
                                     "Tray", {2.4f, 1.5f}, StationOrder);
        go->AddComponent<BoxCollider2D>()->size = {2.4f, 1.5f};
        auto* tray = go->AddComponent<PastryTray>();
        for (const char* mold : {CakeMold, CupcakeMold}) {
            // Only baked pairs are dropped on a tray from outside; its empty molds are already its
            // children, made just below.
            tray->_droppableFoodSets.push_back({FoodSet({mold, CakeBase}, FoodState::Cooked), true});
        }
        tray->_cakeMold = AddMold(go, tray, CakeMold, i);
        tray->_cupcakeMold = AddMold(go, tray, CupcakeMold, i);
        tray->_cookedCake = AddBaked<PastryCake>(go, tray, "Cake", CakeMold, i);
        tray->_cookedCupcake = AddBaked<PastryCupcake>(go, tray, "Cupcake", CupcakeMold, i);
        trays->_trays.emplace_back(tray);
    }
    // The two mold buttons serve the whole row, so a click goes to PastryTrays and not to a single
    // tray.
    Ref<PastryTrays> station(trays);
    AddRawFoodButton(stations, CakeMold, {-1.3f, -3.9f, 0}, [station] { if (station) station->OnCakeMoldClick(); },
                     {1.3f, 0.9f});
    AddRawFoodButton(stations, CupcakeMold, {1.3f, -3.9f, 0},
                     [station] { if (station) station->OnCupcakeMoldClick(); }, {1.3f, 0.9f});
}

} // namespace

void AddPastryStations(Scene& scene) {
    GameObject* stations = StationsParent(scene);
    MakePicture("Counter", stations, {0, -3.0f, 0}, "PastryCounter", {10.8f, 9.0f}, -10);
    AddOvens(stations);
    AddTrays(stations);
    const char* stores[] = {CakeBase, PastryCake::Cherry, PastryCake::Kiwi, PastryCake::Strawberry,
                            PastryCake::VanillaWhippedCream, PastryCake::ChocolateWhippedCream};
    // The count must equal the length of `stores`. Centres run from -4.4 to 4.4 in steps of 1.76,
    // so the outer edges reach 5.0, inside the counter's half width of 5.4; a seventh store at
    // this spacing would fall outside.
    for (int i = 0; i < 6; ++i) {
        AddRawStore(stations, stores[i], {-4.4f + 1.76f * static_cast<float>(i), -5.5f, 0}, {1.2f, 0.9f});
    }
    AddRefillableFood(stations, Tea, {-2.0f, -7.4f, 0});
    // The bin has its own list of what it takes: molds, base and toppings, but not the tea. A new
    // food must be added here as well as to the stores.
    AddTrashBin(stations,
                {CakeMold, CupcakeMold, CakeBase, PastryCake::Cherry, PastryCake::Kiwi, PastryCake::Strawberry,
                 PastryCake::VanillaWhippedCream, PastryCake::ChocolateWhippedCream},
                {3.9f, -7.4f, 0});
}
