/*
 * Builds the station objects of the Tarvashi kitchen and connects them through event listeners.
 * AddTarvashiStations makes the fries plates first and hands them to the deep fryers, so that
 * fries report to the plates when they are ready, burnt or thrown away, and a freed plate can call
 * for waiting ones. Fryers, pans and sandwich plates are run by a component on their row, which
 * their raw food buttons call. The draggable foods on the warmer and the plates are made once,
 * start hidden and are hidden again for reuse when taken, not destroyed.
 */
#include "scenes/TarvashiStations.h"

#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "gameplay/kitchen/KitchenEquipmentCapacitySetter.h"
#include "gameplay/stations/tarvashi/TarvashiDeepFryers.h"
#include "gameplay/stations/tarvashi/TarvashiFoodWarmer.h"
#include "gameplay/stations/tarvashi/TarvashiFriesPlate.h"
#include "gameplay/stations/tarvashi/TarvashiFriesPlates.h"
#include "gameplay/stations/tarvashi/TarvashiFryingPans.h"
#include "gameplay/stations/tarvashi/TarvashiPlates.h"
#include "gameplay/stations/tarvashi/TarvashiSandwich.h"
#include "scenes/KitchenStationBuilder.h"

using namespace engine;
using namespace KitchenStationBuilder;

namespace {

// These names also stand in the item list of TarvashiKitchenSceneData, spelled the same, so a
// renamed item has to change in both places.
constexpr const char* DeepFryerName = "DeepFryer";
constexpr const char* FryingPanName = "FryingPan";
constexpr const char* FoodWarmerName = "FoodWarmer";
constexpr const char* Drink = "Drink";  // the stage's refillable food

// The most places any upgrade gives.
constexpr int DeepFryerPlaces = 4;
constexpr int FryingPanPlaces = 3;
constexpr int FoodWarmerPlaces = 5;
// The plate rows get no capacity setter, unlike the equipment above, so these are fixed counts and
// not the top of an upgrade.
constexpr int SandwichPlates = 3;
constexpr int FriesPlates = 2;

// ------------------------------------------------------------------ fryers and pans

void AddDeepFryers(GameObject* stations, TarvashiFriesPlates* friesPlates) {
    // The row carries the station component and the capacity setter; the places hang under it, so
    // moving the row moves all fryers together.
    GameObject* row = Make("DeepFryers", stations, {-2.7f, 1.3f, 0});
    auto* fryers = row->AddComponent<TarvashiDeepFryers>();
    auto* capacity = row->AddComponent<KitchenEquipmentCapacitySetter>();
    capacity->_itemName = DeepFryerName;
    // The listeners below outlive this function, so they hold copies of this handle and test it
    // before each use instead of keeping the bare pointer.
    Ref<TarvashiFriesPlates> plates(friesPlates);
    for (int i = 0; i < DeepFryerPlaces; ++i) {
        // Places are 1.3 apart and centred on the row: i = 0 to 3 gives x = -1.95, -0.65, 0.65 and
        // 1.95. Another number of places needs another starting x to stay centred.
        GameObject* place = MakePicture("DeepFryer" + std::to_string(i), row,
                                        {-1.95f + 1.3f * static_cast<float>(i), 0, 0}, "DeepFryer", {1.2f, 1.2f},
                                        StationOrder);
        ShowLevelPictures(place, DeepFryerName);
        auto* fryer = place->AddComponent<CookingAppliance>();
        fryer->_cookingApplianceName = DeepFryerName;
        // Tarvash gets no listeners here; of the fryer's two foods only fries have plates to
        // report to.
        AddCookedItem(fryer, TarvashiSandwich::Tarvash, {TarvashiSandwich::Tarvash}, {0, 0.1f, 0}, {0.9f, 0.6f});
        Ref<CookingAppliance> self(fryer);
        // Fries thrown away from the fryer wait for a plate no longer, like burnt ones.
        CookedItem fries = AddCookedItem(fryer, TarvashiFriesPlate::Fries, {TarvashiFriesPlate::Fries}, {0, 0.1f, 0},
                                         {0.9f, 0.6f}, [plates, self] {
                                             if (plates) plates->OnFriesBurnt(self.get());
                                         });
        // The fryer is passed along with the event, so the plates can tell which of the four
        // fryers has the fries.
        fries.cookable->_onReadyEvent.AddPersistentListener([plates, self] {
            if (plates) plates->OnFriesReady(self.get());
        });
        fries.cookable->_onBurntEvent.AddPersistentListener([plates, self] {
            if (plates) plates->OnFriesBurnt(self.get());
        });
        // Both lists are filled in the same pass, so index i means the same fryer in the station
        // and in the capacity setter.
        fryers->_deepFryers.emplace_back(fryer);
        capacity->_capacities.emplace_back(place);
    }
    // One button serves the whole row: a click goes to the station component and names no fryer.
    Ref<TarvashiDeepFryers> station(fryers);
    AddRawFoodButton(stations, TarvashiSandwich::Tarvash, {-4.0f, -0.15f, 0},
                     [station] { if (station) station->OnTarvashClick(); });
    AddRawFoodButton(stations, TarvashiFriesPlate::Fries, {-2.75f, -0.15f, 0},
                     [station] { if (station) station->OnFriesClick(); });
}

// Built like the deep fryers, but each pan can cook either of two foods and nothing is reported to
// a plate. The row sits at x = 2.7, the mirror of the fryers' -2.7.
void AddFryingPans(GameObject* stations) {
    GameObject* row = Make("FryingPans", stations, {2.7f, 1.3f, 0});
    auto* pans = row->AddComponent<TarvashiFryingPans>();
    auto* capacity = row->AddComponent<KitchenEquipmentCapacitySetter>();
    capacity->_itemName = FryingPanName;
    for (int i = 0; i < FryingPanPlaces; ++i) {
        GameObject* place = MakePicture("FryingPan" + std::to_string(i), row,
                                        {-1.3f + 1.3f * static_cast<float>(i), 0, 0}, "FryingPan", {1.2f, 1.2f},
                                        StationOrder);
        ShowLevelPictures(place, FryingPanName);
        auto* pan = place->AddComponent<CookingAppliance>();
        pan->_cookingApplianceName = FryingPanName;
        // Both foods are set up on every pan at the same spot, so the pan needs no change when the
        // player switches from one to the other.
        AddCookedItem(pan, TarvashiSandwich::HotDog, {TarvashiSandwich::HotDog}, {0, 0.1f, 0}, {0.9f, 0.5f});
        AddCookedItem(pan, TarvashiSandwich::Burger, {TarvashiSandwich::Burger}, {0, 0.1f, 0}, {0.8f, 0.6f});
        pans->_fryingPans.emplace_back(pan);
        capacity->_capacities.emplace_back(place);
    }
    Ref<TarvashiFryingPans> station(pans);
    AddRawFoodButton(stations, TarvashiSandwich::HotDog, {1.6f, -0.15f, 0},
                     [station] { if (station) station->OnHotDogClick(); });
    AddRawFoodButton(stations, TarvashiSandwich::Burger, {2.85f, -0.15f, 0},
                     [station] { if (station) station->OnBurgerClick(); });
}

// ------------------------------------------------------------------ food warmer

void AddFoodWarmer(GameObject* stations) {
    GameObject* row = MakePicture("FoodWarmer", stations, {0, -1.6f, 0}, "FoodWarmer", {6.2f, 1.0f}, StationOrder);
    // The level picture belongs to the whole warmer here, while fryers and pans show one on each
    // place.
    ShowLevelPictures(row, FoodWarmerName);
    auto* capacity = row->AddComponent<KitchenEquipmentCapacitySetter>();
    capacity->_itemName = FoodWarmerName;
    for (int i = 0; i < FoodWarmerPlaces; ++i) {
        // Five places 1.2 apart run from x = -2.4 to 2.4. With a width of 1.1 they cover 5.9 units
        // and fit in the 6.2 of the warmer's own picture; StationOrder + 1 draws them over it.
        GameObject* place = MakePicture("FoodWarmer" + std::to_string(i), row,
                                        {-2.4f + 1.2f * static_cast<float>(i), 0, 0}, "FoodWarmerPlace", {1.1f, 0.8f},
                                        StationOrder + 1);
        // The collider is on the place itself and as large as its picture, so it is there even
        // while all the kept foods are hidden.
        place->AddComponent<BoxCollider2D>()->size = {1.1f, 0.8f};
        auto* warmer = place->AddComponent<TarvashiFoodWarmer>();
        Ref<TarvashiFoodWarmer> zone(warmer);
        // Sets up one food on this place: the place accepts it cooked, and a hidden draggable copy
        // is stored in the warmer's member given as picture. The lambda refers to this pass's
        // locals, so it must be called within the pass; the listeners it adds copy their handles
        // and may run later.
        auto keep = [&](const char* food, Ref<GameObject>& picture) {
            // Only the cooked state is listed, so raw or burnt food matches no set of this place.
            warmer->_droppableFoodSets.push_back({FoodSet({food}, FoodState::Cooked), true});
            GameObject* kept = MakePicture(std::string(food) + "Warm" + std::to_string(i), place, {0, 0.05f, 0},
                                           std::string(food) + "Cooked", {0.8f, 0.5f});
            auto* draggable = MakeDraggableItem(kept, {0.9f, 0.7f}, FoodSet({food}, FoodState::Cooked));
            Ref<Draggable> carried(draggable);
            draggable->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
            // Taken: the place is free and takes the next cooked item.
            draggable->_onSuccessfulDropEvent.AddPersistentListener([carried, zone] {
                if (carried) carried->gameObject().SetActive(false);
                if (zone) zone->SetEnabled(true);
            });
            // The three foods of a place share one spot, so each starts hidden and an empty place
            // shows none of them.
            kept->SetActive(false);
            picture = kept;
        };
        keep(TarvashiFoodWarmer::Tarvash, warmer->_tarvash);
        keep(TarvashiFoodWarmer::HotDog, warmer->_hotDog);
        keep(TarvashiFoodWarmer::Burger, warmer->_burger);
        capacity->_capacities.emplace_back(place);
    }
}

// ------------------------------------------------------------------ plates

GameObject* AddTopping(GameObject* parent, const std::string& food, Vector3 at, Vector2 size, int order) {
    // The name joins food and parent, and the picture comes from the food alone: Lettuce on
    // Sandwich0 becomes LettuceOnSandwich0 with the picture LettuceTopping. A new topping
    // therefore needs a picture named that way.
    GameObject* go = MakePicture(food + "On" + parent->name(), parent, at, food + "Topping", size, order);
    go->SetActive(false);
    return go;
}

// Each place is a fixed plate picture with a sandwich object as its child. The sandwich is at once
// the thing being dragged and the zone that vegetables, sauces and cooked fillings are dropped on.
void AddSandwichPlates(GameObject* stations) {
    GameObject* row = Make("SandwichPlates", stations, {-2.6f, -3.4f, 0});
    auto* plates = row->AddComponent<TarvashiPlates>();
    for (int i = 0; i < SandwichPlates; ++i) {
        GameObject* plate = MakePicture("SandwichPlate" + std::to_string(i), row,
                                        {-1.6f + 1.6f * static_cast<float>(i), 0, 0}, "Plate", {1.5f, 1.1f},
                                        StationOrder);
        // The sandwich is an object apart from the plate, so hiding it after serving leaves the
        // empty plate in sight. Its base picture is the bread; the toppings are its children and
        // move with it.
        GameObject* go = MakePicture("Sandwich" + std::to_string(i), plate, {0, 0.05f, 0}, "Bread", {1.3f, 0.7f},
                                     ItemOrder);
        auto* draggable =
            MakeDraggableItem(go, {1.4f, 1.0f}, FoodSet({TarvashiSandwich::Bread}, FoodState::ReadyForCustomer));
        auto* sandwich = go->AddComponent<TarvashiSandwich>();
        sandwich->_draggable = draggable;
        // Vegetables and sauces go on raw, the fillings in the next loop only cooked. A new food
        // needs both an entry in one of these loops and a topping picture below.
        for (const char* food : {TarvashiSandwich::Lettuce, TarvashiSandwich::Tomato, TarvashiSandwich::Pickles,
                                 TarvashiSandwich::Ketchup, TarvashiSandwich::WhiteSauce}) {
            sandwich->_droppableFoodSets.push_back({FoodSet({food}, FoodState::Raw), true});
        }
        for (const char* food : {TarvashiSandwich::Tarvash, TarvashiSandwich::HotDog, TarvashiSandwich::Burger}) {
            sandwich->_droppableFoodSets.push_back({FoodSet({food}, FoodState::Cooked), true});
        }
        // The order numbers stack the sandwich from the bread upwards: lettuce +1, tomato +2,
        // pickles +3, the filling +4, sauces +5 and smoke +7 over everything.
        sandwich->_lettuce = AddTopping(go, TarvashiSandwich::Lettuce, {-0.3f, 0.1f, 0}, {0.5f, 0.3f}, ItemOrder + 1);
        sandwich->_tomato = AddTopping(go, TarvashiSandwich::Tomato, {0.3f, 0.1f, 0}, {0.4f, 0.3f}, ItemOrder + 2);
        sandwich->_pickles = AddTopping(go, TarvashiSandwich::Pickles, {0, 0.15f, 0}, {0.5f, 0.2f}, ItemOrder + 3);
        sandwich->_tarvash = AddTopping(go, TarvashiSandwich::Tarvash, {0, 0, 0}, {0.9f, 0.4f}, ItemOrder + 4);
        sandwich->_hotDog = AddTopping(go, TarvashiSandwich::HotDog, {0, 0, 0}, {1.0f, 0.3f}, ItemOrder + 4);
        sandwich->_burger = AddTopping(go, TarvashiSandwich::Burger, {0, 0, 0}, {0.8f, 0.4f}, ItemOrder + 4);
        sandwich->_smoke = AddTopping(go, "Smoke", {0, 0.5f, 0}, {0.6f, 0.4f}, ItemOrder + 7);
        sandwich->_ketchup = AddTopping(go, TarvashiSandwich::Ketchup, {0, 0.25f, 0}, {0.8f, 0.15f}, ItemOrder + 5);
        sandwich->_whiteSauce = AddTopping(go, TarvashiSandwich::WhiteSauce, {0, 0.25f, 0}, {0.8f, 0.15f},
                                           ItemOrder + 5);
        Ref<Draggable> carried(draggable);
        Ref<TarvashiSandwich> zone(sandwich);
        draggable->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
        // Served or thrown away: the plate is empty again.
        draggable->_onSuccessfulDropEvent.AddPersistentListener([carried, zone] {
            // The food set is emptied and the dragged object reset before the sandwich is hidden,
            // because the same object comes back for the next bread and must not bring old
            // contents with it.
            if (zone) zone->ResetFoodSet();
            if (carried) {
                carried->ResetDraggedObjectProperties();
                carried->gameObject().SetActive(false);
            }
        });
        go->SetActive(false);
        // The row component gets the sandwich objects, not the plates under them, since it is the
        // sandwich that is shown and hidden.
        plates->_sandwiches.emplace_back(go);
    }
    Ref<TarvashiPlates> station(plates);
    // The button's y matches storesY in AddTarvashiStations, which puts the bread in line with the
    // raw stores; change the two together.
    AddRawFoodButton(stations, TarvashiSandwich::Bread, {2.0f, -5.4f, 0}, [station] { if (station) station->OnBreadClick(); });
}

// Returns the row component because the deep fryers need it for their fries events. There is no
// button here: the raw fries button belongs to the fryers, and fries reach a plate from there.
TarvashiFriesPlates* AddFriesPlates(GameObject* stations) {
    GameObject* row = Make("FriesPlates", stations, {2.8f, -3.4f, 0});
    auto* plates = row->AddComponent<TarvashiFriesPlates>();
    // Made before the loop, unlike in the other rows, because each plate's own drop listener has
    // to call the row.
    Ref<TarvashiFriesPlates> station(plates);
    for (int i = 0; i < FriesPlates; ++i) {
        GameObject* plate = MakePicture("FriesPlate" + std::to_string(i), row,
                                        {-0.8f + 1.6f * static_cast<float>(i), 0, 0}, "FriesPlate", {1.4f, 1.1f},
                                        StationOrder);
        GameObject* go = MakePicture("Fries" + std::to_string(i), plate, {0, 0.1f, 0}, "FriesOnPlate", {1.1f, 0.8f},
                                     ItemOrder);
        auto* draggable =
            MakeDraggableItem(go, {1.3f, 1.0f}, FoodSet({TarvashiFriesPlate::Fries}, FoodState::ReadyForCustomer));
        auto* fries = go->AddComponent<TarvashiFriesPlate>();
        fries->_draggable = draggable;
        // Fries take just the two sauces, and each has its own spot to the left or right, so both
        // can be seen together.
        for (const char* sauce : {TarvashiFriesPlate::Ketchup, TarvashiFriesPlate::WhiteSauce}) {
            fries->_droppableFoodSets.push_back({FoodSet({sauce}, FoodState::Raw), true});
        }
        fries->_ketchup = AddTopping(go, TarvashiFriesPlate::Ketchup, {-0.2f, 0.2f, 0}, {0.5f, 0.2f}, ItemOrder + 1);
        fries->_whiteSauce = AddTopping(go, TarvashiFriesPlate::WhiteSauce, {0.2f, 0.2f, 0}, {0.5f, 0.2f},
                                        ItemOrder + 2);
        Ref<Draggable> carried(draggable);
        Ref<TarvashiFriesPlate> zone(fries);
        draggable->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
        // Served or thrown away: waiting fries come over at once.
        draggable->_onSuccessfulDropEvent.AddPersistentListener([carried, zone, station] {
            // The order matters: the plate is emptied and hidden before the row hears of it.
            // OnFriesPlateEmpty can then fill this very plate with waiting fries; if it were
            // called first, the plate would still count as taken, or the new fries would be hidden
            // right after they arrived.
            if (zone) zone->ResetFoodSet();
            if (carried) {
                carried->ResetDraggedObjectProperties();
                carried->gameObject().SetActive(false);
            }
            if (station) station->OnFriesPlateEmpty();
        });
        go->SetActive(false);
        plates->_fries.emplace_back(go);
    }
    return plates;
}

} // namespace

void AddTarvashiStations(Scene& scene) {
    GameObject* stations = StationsParent(scene);
    // Order -10 keeps the counter behind the stations, which are placed on top of it.
    MakePicture("Counter", stations, {0, -3.0f, 0}, "TarvashiCounter", {10.8f, 9.0f}, -10);
    // The fries plates come before the fryers, whose listeners capture them.
    TarvashiFriesPlates* friesPlates = AddFriesPlates(stations);
    AddDeepFryers(stations, friesPlates);
    AddFryingPans(stations);
    AddFoodWarmer(stations);
    AddSandwichPlates(stations);
    // The five stores share this height and stand 1.2 apart, from x = -4.3 to 0.5; the bread
    // button follows at 2.0.
    const float storesY = -5.4f;
    AddRawStore(stations, TarvashiSandwich::Lettuce, {-4.3f, storesY, 0});
    AddRawStore(stations, TarvashiSandwich::Tomato, {-3.1f, storesY, 0});
    AddRawStore(stations, TarvashiSandwich::Pickles, {-1.9f, storesY, 0});
    AddRawStore(stations, TarvashiSandwich::Ketchup, {-0.7f, storesY, 0});
    AddRawStore(stations, TarvashiSandwich::WhiteSauce, {0.5f, storesY, 0});
    AddRefillableFood(stations, Drink, {-2.0f, -7.3f, 0});
    // The bin lists every food of this kitchen that can be thrown away, and the drink is not among
    // them. A new food has to be added here as well to be accepted.
    AddTrashBin(stations,
                {TarvashiSandwich::Tarvash, TarvashiFriesPlate::Fries, TarvashiSandwich::HotDog, TarvashiSandwich::Burger,
                 TarvashiSandwich::Bread, TarvashiSandwich::Lettuce, TarvashiSandwich::Tomato, TarvashiSandwich::Pickles,
                 TarvashiSandwich::Ketchup, TarvashiSandwich::WhiteSauce},
                {3.9f, -7.3f, 0});
}
