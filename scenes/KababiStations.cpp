/*
 * Builds the Kababi kitchen's working stations under the scene's stations parent: braziers, two
 * pots, the furnace with its bread plate, the serving plates, the stores and the trash bin.
 * Cooking stations follow one path: a tap reaches the station's component, a Cookable raises raw,
 * ready or burnt events, and the listeners attached here change pictures, show portions and stop
 * the appliance. Finished food is a draggable carrying a FoodSet, which a plate compares with the
 * sets it accepts. Listeners outlive the functions that attach them, so they hold Refs and test
 * them before use.
 */
#include "scenes/KababiStations.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider2D.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tweens.h"
#include "engine/WorldText.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/GameplayItemOnDragSpriteHandler.h"
#include "gameplay/stations/kababi/KababiAshPlates.h"
#include "gameplay/stations/kababi/KababiBraziers.h"
#include "gameplay/stations/kababi/KababiBreadsPlate.h"
#include "gameplay/stations/kababi/KababiFurnace.h"
#include "gameplay/stations/kababi/KababiPlate.h"
#include "gameplay/stations/kababi/KababiPot.h"
#include "gameplay/stations/kababi/KababiRice.h"
#include "gameplay/stations/kababi/KababiRicePot.h"
#include "gameplay/kitchen/KitchenEquipmentCapacitySetter.h"
#include "gameplay/kitchen/KitchenEquipmentLockActivator.h"
#include "gameplay/kitchen/RawFoodActivationController.h"
#include "gameplay/kitchen/RefillableFood.h"
#include "gameplay/kitchen/TrashBin.h"
#include "scenes/KitchenStationBuilder.h"

using namespace engine;
using namespace KitchenStationBuilder;

namespace {

// Each equipment name is the appliance's name, its item name and the base of its picture names, so
// changing one affects them all.
constexpr const char* BrazierName = "Brazier";
constexpr const char* FurnaceName = "Furnace";
constexpr const char* AshPotName = "AshPot";
constexpr const char* RicePotName = "RicePot";
constexpr const char* Ash = "Ash";
constexpr const char* Doogh = "Doogh";  // the stage's refillable food

// The most places any upgrade gives: braziers 4, furnace breads 3, ash bowls 6.
constexpr int BrazierPlaces = 4;
constexpr int BreadPlaces = 3;
constexpr int AshBowls = 6;
constexpr int Plates = 3;
// Levels count from 0 to 3; both per-level lists of a pot get this many entries.
constexpr int PotLevels = 4;
// A rice pot gives at most 6 portions; the cooked rice is one draggable portion shown
// until they are all taken.


std::shared_ptr<const AnimatorController> PotAnimation(const std::string& pot, int level) {
    // The state's second value falls by 0.15 per level: 1.0, 0.85, 0.70 and 0.55 for the four
    // levels. It would drop below zero at level 7, so many more levels need another formula.
    auto controller = std::make_shared<AnimatorController>();
    controller->name = pot + "Cooking" + std::to_string(level);
    controller->states.push_back({"Cooking", 1.0f - 0.15f * static_cast<float>(level), true, "", {}});
    return controller;
}

// ------------------------------------------------------------------ braziers

// The brazier item of one kind: raw, cooked and burnt pictures and the food state they carry.
void AddBrazierItem(CookingAppliance* brazier, KababiBraziers* braziers, const std::string& food) {
    // The item stays on its brazier for good and is reused for each cooking, so its listeners are
    // attached once, here, and its look and food state must be set again by the cooking events.
    GameObject* item = Make(food, &brazier->gameObject(), {0, 0.1f, 0});
    auto* renderer = Picture(item, food + "Raw", {1.0f, 0.5f});
    auto* draggable = MakeDraggableItem(item, {1.0f, 0.7f}, FoodSet({food}, FoodState::Raw));
    auto* cookable = item->AddComponent<Cookable>();
    cookable->_foodName = food;
    cookable->_isCookingObject = MakePicture("Smoke", item, {0, 0.45f, 0}, "GrillSmoke", {0.6f, 0.4f}, ItemOrder + 1);
    cookable->_onStartCookingSound = AudioClip::Load("GrillSizzle");
    cookable->_onReadySound = AudioClip::Load("FoodReady");
    cookable->_onBurntSound = AudioClip::Load("FoodBurnt");

    Ref<SpriteRenderer> picture(renderer);
    Ref<Draggable> carried(draggable);
    // Makes a listener that changes the picture and the carried food state together, so that what
    // is dropped is what the player sees. For "Tomato" and "Cooked" the sprite becomes
    // "TomatoCooked". The food's name is copied into the listener because the parameter is gone by
    // the time it runs.
    auto show = [picture, carried, food](const char* look, FoodState state) {
        return [picture, carried, food, look, state] {
            if (picture) picture->sprite = food + look;
            if (carried) carried->FoodSet().FoodState = state;
        };
    };
    cookable->_onRawEvent.AddPersistentListener(show("Raw", FoodState::Raw));
    cookable->_onReadyEvent.AddPersistentListener(show("Cooked", FoodState::Cooked));
    cookable->_onBurntEvent.AddPersistentListener(show("Burnt", FoodState::Burnt));

    Ref<CookingAppliance> appliance(brazier);
    Ref<KababiBraziers> station(braziers);
    // Cooking pauses while the item is in the hand. Letting go only starts the way back, and
    // cooking continues once that tween has completed, not at the release.
    draggable->_onDragBeginEvent.AddPersistentListener([appliance] { if (appliance) appliance->Pause(); });
    draggable->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
    draggable->_onTweenCompleteEvent.AddPersistentListener([appliance] { if (appliance) appliance->Continue(); });
    // A taken item ends the cooking for this brazier. The appliance is stopped first, so the
    // station already finds it stopped when it is told of the drop.
    draggable->_onSuccessfulDropEvent.AddPersistentListener([appliance, station] {
        if (appliance) appliance->Stop();
        if (station) station->OnSuccessfulDrop();
    });
    brazier->_cookables.emplace_back(cookable);
    // A place carries one item per food, all hidden at the start and all at the same spot.
    item->SetActive(false);
}

void AddBraziers(GameObject* stations) {
    GameObject* grill = Make("Braziers", stations, {-2.0f, 0.9f, 0});
    auto* braziers = grill->AddComponent<KababiBraziers>();
    GameObject* coals = MakePicture("GlowingCoals", grill, {0, 0, 0}, "GlowingCoals", {5.4f, 1.3f}, StationOrder + 1);
    auto* coalSound = coals->AddComponent<AudioSource>();
    coalSound->clip = AudioClip::Load("CoalsBurning");
    coalSound->loop = true;
    coalSound->playOnAwake = true;
    // The source is set to play on awake but is switched off, so the coals stay silent until the
    // component is enabled.
    coalSound->SetEnabled(false);
    braziers->_glowingCoals = coals;
    braziers->_coalAudioSource = coalSound;

    auto* capacity = grill->AddComponent<KitchenEquipmentCapacitySetter>();
    capacity->_itemName = BrazierName;
    for (int i = 0; i < BrazierPlaces; ++i) {
        // Places stand at -2.025, -0.675, 0.675 and 2.025, centred on the grill. The raw food
        // buttons below use the same four values.
        const float x = -2.025f + 1.35f * static_cast<float>(i);
        GameObject* place = MakePicture("Brazier" + std::to_string(i), grill, {x, 0, 0}, "Brazier", {1.25f, 1.2f},
                                        StationOrder);
        ShowLevelPictures(place, BrazierName);
        auto* brazier = place->AddComponent<CookingAppliance>();
        brazier->_cookingApplianceName = BrazierName;
        for (const char* food : {KababiPlate::KababKoobideh, KababiPlate::Tomato, KababiPlate::JujehKabab,
                                 KababiPlate::KababBarg}) {
            // Every place gets all four foods, since any of them may be cooked on any brazier.
            AddBrazierItem(brazier, braziers, food);
        }
        // The station's list and the capacity's list are filled in the same order, so an index
        // means the same place in both.
        braziers->_braziers.emplace_back(brazier);
        capacity->_capacities.emplace_back(place);
    }

    Ref<KababiBraziers> station(braziers);
    // Each button stands under a brazier but is not tied to it: a tap goes to the station as a
    // whole.
    GameObject* buttons = Make("BrazierButtons", stations, {-2.0f, -0.7f, 0});
    AddRawFoodButton(buttons, KababiPlate::KababKoobideh, {-2.025f, 0, 0},
                     [station] { if (station) station->OnKababKoobidehClick(); }, {1.1f, 1.0f});
    AddRawFoodButton(buttons, KababiPlate::Tomato, {-0.675f, 0, 0}, [station] { if (station) station->OnTomatoClick(); }, {1.1f, 1.0f});
    AddRawFoodButton(buttons, KababiPlate::JujehKabab, {0.675f, 0, 0},
                     [station] { if (station) station->OnJujehKababClick(); }, {1.1f, 1.0f});
    AddRawFoodButton(buttons, KababiPlate::KababBarg, {2.025f, 0, 0},
                     [station] { if (station) station->OnKababBargClick(); }, {1.1f, 1.0f});
}

// ------------------------------------------------------------------ furnace and breads

void AddFurnace(GameObject* stations) {
    // Shown where the furnace is locked in this level.
    MakePicture("FurnaceLocked", stations, {-3.9f, -3.1f, 0}, "EquipmentLocked", {1.6f, 1.6f}, StationOrder);
    // The locked picture above is a sibling of this object and not its child, so it can stay
    // visible while the station is hidden.
    GameObject* station = Make("FurnaceStation", stations, {-3.9f, -3.1f, 0});
    station->AddComponent<KitchenEquipmentCapacitySetter>()->_itemName = FurnaceName;

    GameObject* body = MakePicture("Furnace", station, {0, 0, 0}, "Furnace", {1.7f, 1.7f}, StationOrder);
    ShowLevelPictures(body, FurnaceName);
    auto* furnace = body->AddComponent<CookingAppliance>();
    furnace->_cookingApplianceName = FurnaceName;
    auto* clicks = body->AddComponent<KababiFurnace>();
    clicks->_furnace = furnace;
    Ref<KababiFurnace> furnaceClicks(clicks);
    // The button covers the whole furnace body and passes the tap to KababiFurnace, which holds
    // the appliance.
    MakeWorldButton(body, {1.7f, 1.7f}, [furnaceClicks] { if (furnaceClicks) furnaceClicks->OnFurnaceClick(); });

    GameObject* baking = MakePicture("BakingBread", body, {0, -0.2f, 0}, "BreadBaking", {1.0f, 0.5f});
    // Unlike a brazier item, the baking bread has no burnt sound or listener: it leaves the
    // furnace as soon as it is ready.
    auto* cookable = baking->AddComponent<Cookable>();
    cookable->_foodName = KababiPlate::Bread;
    cookable->_isCookingObject = MakePicture("Fire", baking, {0, -0.3f, 0}, "FurnaceFire", {1.0f, 0.3f}, ItemOrder + 1);
    cookable->_onStartCookingSound = AudioClip::Load("FurnaceStart");
    cookable->_onReadySound = AudioClip::Load("FoodReady");
    baking->SetActive(false);
    furnace->_cookables.emplace_back(cookable);

    GameObject* plateObject = MakePicture("BreadsPlate", station, {0, -1.9f, 0}, "BreadsPlate", {1.8f, 1.0f},
                                          StationOrder);
    auto* breadsPlate = plateObject->AddComponent<KababiBreadsPlate>();
    // Breads stand at -0.5, 0 and 0.5, each 0.05 higher than the last. At 0.7 wide they overlap,
    // and the rising order draws the later one on top; the drag areas are 0.5 wide, so they meet
    // without overlapping.
    for (int i = 0; i < BreadPlaces; ++i) {
        GameObject* bread = MakePicture("Bread" + std::to_string(i), plateObject,
                                        {-0.5f + 0.5f * static_cast<float>(i), 0.05f * static_cast<float>(i), 0},
                                        "Bread", {0.7f, 0.5f}, ItemOrder + i);
        // Already cooked when it appears here, which is the state the serving plate accepts for
        // bread.
        WirePortion(MakeDraggableItem(bread, {0.5f, 0.5f}, FoodSet({KababiPlate::Bread}, FoodState::Cooked)));
        breadsPlate->_breads.emplace_back(bread);
    }
    Ref<KababiBreadsPlate> plate(breadsPlate);
    Ref<CookingAppliance> oven(furnace);
    // The baked breads move to the plate and the furnace is empty again.
    cookable->_onReadyEvent.AddPersistentListener([plate, oven] {
        if (plate) plate->OnBreadsReady();
        if (oven) oven->Stop();
    });
    // Finds the locked picture by its name among the children of `stations`, so this string must
    // match the one it was made with.
    station->AddComponent<KitchenEquipmentLockActivator>()->_lockedUI = stations->FindChild("FurnaceLocked");
}

// ------------------------------------------------------------------ pots

// A pot body with its appliance, the cooking item and a smoke per level.
CookingAppliance* AddPotBody(KababiPot* pot, GameObject* station, const std::string& name, Cookable*& cookable) {
    // Shared by the ash pot and the rice pot. The new Cookable is handed back through the
    // reference parameter without a food name or a step for moving the food out; the caller adds
    // both, or the pot would never be emptied.
    GameObject* body = MakePicture(name, station, {0, 0, 0}, name, {1.5f, 1.3f}, StationOrder);
    ShowLevelPictures(body, name);
    auto* appliance = body->AddComponent<CookingAppliance>();
    appliance->_cookingApplianceName = name;
    auto* animator = body->AddComponent<Animator>();
    // The pot is given the whole station, with its smoke and portions, and not just the body made
    // above.
    pot->_pot = station;
    pot->_itemName = name;
    pot->_cookingAppliance = appliance;
    pot->_cookingAnimator = animator;
    for (int level = 0; level < PotLevels; ++level) {
        // Controllers and smokes are added in step, so entry 2 of either list belongs to level 2.
        pot->_animatorControllersPerLevel.push_back(PotAnimation(name, level));
        pot->_smokesPerLevel.emplace_back(MakePicture("Smoke" + std::to_string(level), station, {0, 0.9f, 0},
                                                      name + "Smoke" + std::to_string(level), {1.0f, 0.6f},
                                                      ItemOrder + 2));
    }
    Ref<KababiPot> clicks(pot);
    MakeWorldButton(body, {1.5f, 1.3f}, [clicks] { if (clicks) clicks->OnPotClick(); });

    GameObject* cooking = MakePicture(name + "Cooking", body, {0, 0.2f, 0}, name + "Cooking", {1.2f, 0.5f});
    cookable = cooking->AddComponent<Cookable>();
    cookable->_onStartCookingSound = AudioClip::Load("PotBoiling");
    cookable->_onReadySound = AudioClip::Load("FoodReady");
    cooking->SetActive(false);
    appliance->_cookables.emplace_back(cookable);

    Ref<Animator> animation(animator);
    // The animation runs while the food is raw and stops once it is ready, so a finished pot
    // stands still.
    cookable->_onRawEvent.AddPersistentListener([animation] { if (animation) animation->SetEnabled(true); });
    cookable->_onReadyEvent.AddPersistentListener([animation] { if (animation) animation->SetEnabled(false); });
    return appliance;
}

void AddAshPot(GameObject* stations) {
    GameObject* station = Make("AshPotStation", stations, {3.9f, 0.9f, 0});
    auto* pot = station->AddComponent<KababiPot>();
    // Filled in by AddPotBody, so it may be used only after that call.
    Cookable* cookable = nullptr;
    CookingAppliance* appliance = AddPotBody(pot, station, AshPotName, cookable);
    cookable->_foodName = Ash;

    GameObject* bowls = Make("AshBowls", station, {0, -1.7f, 0});
    auto* plates = bowls->AddComponent<KababiAshPlates>();
    for (int i = 0; i < AshBowls; ++i) {
        // Two rows of three: bowl 4 has column 4 % 3 = 1, so it stands at x 0 in the lower row at
        // -0.85. More than six bowls would land on top of the lower row.
        const float x = -0.9f + 0.9f * static_cast<float>(i % 3);
        const float y = i < 3 ? 0.0f : -0.85f;
        GameObject* bowl = MakePicture("AshBowl" + std::to_string(i), bowls, {x, y, 0}, "AshBowl", {0.8f, 0.6f});
        // A bowl goes straight to a customer, so it is ReadyForCustomer, whereas bread and rice
        // are Cooked and go onto a plate first.
        WirePortion(MakeDraggableItem(bowl, {0.8f, 0.7f}, FoodSet({Ash}, FoodState::ReadyForCustomer)));
        bowl->SetActive(false);
        plates->_fullPlates.emplace_back(bowl);
    }
    Ref<KababiAshPlates> full(plates);
    Ref<CookingAppliance> oven(appliance);
    // The bowls are filled first, then the pot is stopped and can be used again.
    cookable->_onReadyEvent.AddPersistentListener([full, oven] {
        if (full) full->OnAshReady();
        if (oven) oven->Stop();
    });
}

void AddRiceGarnish(GameObject* rice) {
    // Used for the rice in the pot and on each plate. Both draw their rice at ItemOrder + 1, so
    // the saffron at + 2 and the barberries at + 3 lie over it.
    auto* garnish = rice->AddComponent<KababiRice>();
    garnish->_riceLevel2Extra = MakePicture("RiceSaffron", rice, {0.1f, 0.1f, 0}, "RiceSaffron", {0.5f, 0.3f},
                                            ItemOrder + 2);
    garnish->_riceLevel3Extra = MakePicture("RiceBarberries", rice, {-0.15f, 0.05f, 0}, "RiceBarberries",
                                            {0.4f, 0.25f}, ItemOrder + 3);
    // The rice's first showing picks them by level.
    garnish->_riceLevel2Extra->SetActive(false);
    garnish->_riceLevel3Extra->SetActive(false);
}

void AddRicePot(GameObject* stations) {
    GameObject* station = Make("RicePotStation", stations, {1.55f, 0.9f, 0});
    // The rice pot's own component is also passed to AddPotBody as a KababiPot, so a tap on the
    // body runs through the same OnPotClick call as the ash pot's.
    auto* pot = station->AddComponent<KababiRicePot>();
    Cookable* cookable = nullptr;
    CookingAppliance* appliance = AddPotBody(pot, station, RicePotName, cookable);
    cookable->_foodName = KababiPlate::Rice;

    // Beside the pot's button rather than under it, so that taking rice never taps the pot.
    GameObject* rice = MakePicture("CookedRice", station, {0, 0.15f, 0}, "RiceInPot", {1.2f, 0.6f}, ItemOrder + 1);
    // This one object stands for every portion in the pot; the pot keeps count, and no object is
    // made or destroyed per serving.
    auto* portion = MakeDraggableItem(rice, {1.2f, 0.8f}, FoodSet({KababiPlate::Rice}, FoodState::Cooked));
    AddRiceGarnish(rice);
    rice->SetActive(false);
    pot->_rice = rice;

    Ref<Draggable> carried(portion);
    Ref<KababiRicePot> ricePot(pot);
    // Released anywhere but on a fitting target, the portion travels back to the pot.
    portion->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
    // The dragged rice is put back before the pot is told, so that the same object is ready to be
    // the next portion if any are left.
    portion->_onSuccessfulDropEvent.AddPersistentListener([carried, ricePot] {
        if (carried) carried->ResetDraggedObjectProperties();
        if (ricePot) ricePot->OnSuccessfulDrop();
    });
    Ref<GameObject> cooked(rice);
    Ref<CookingAppliance> oven(appliance);
    // No separate plate is filled here: the cooked rice is shown in the pot itself, and the
    // appliance stops while the portions wait.
    cookable->_onReadyEvent.AddPersistentListener([cooked, oven] {
        if (cooked) cooked->SetActive(true);
        if (oven) oven->Stop();
    });
}

// ------------------------------------------------------------------ plates

// One base of the plate (bread or rice) with its own place for every ingredient.
GameObject* AddPlateBase(KababiPlate* plate, GameObject* plateObject, const std::string& base) {
    // Makes the ingredient pictures for one base, all hidden, and adds each to the plate's list
    // for that food. The base's own bread or rice picture is made by AddPlate.
    GameObject* parent = Make(base + "Base", plateObject, {0, 0, 0});
    auto add = [&](std::vector<Ref<GameObject>>& list, const std::string& food, Vector3 at, Vector2 size, int order) {
        GameObject* go = MakePicture(food + "On" + base, parent, at, food + "OnPlate", size, order);
        go->SetActive(false);
        list.emplace_back(go);
    };
    // The three kababs share one place, size and order, so they are alternatives. Tomato, orange
    // and herbs have places of their own and are drawn one step higher.
    add(plate->_kababKoobideh, KababiPlate::KababKoobideh, {0, 0.12f, 0}, {1.2f, 0.3f}, ItemOrder + 3);
    add(plate->_jujehKabab, KababiPlate::JujehKabab, {0, 0.12f, 0}, {1.2f, 0.3f}, ItemOrder + 3);
    add(plate->_kababBarg, KababiPlate::KababBarg, {0, 0.12f, 0}, {1.2f, 0.3f}, ItemOrder + 3);
    add(plate->_tomato, KababiPlate::Tomato, {0.45f, -0.2f, 0}, {0.35f, 0.35f}, ItemOrder + 4);
    add(plate->_orange, KababiPlate::Orange, {-0.45f, -0.2f, 0}, {0.35f, 0.35f}, ItemOrder + 4);
    add(plate->_herbs, KababiPlate::Herbs, {0, -0.3f, 0}, {0.4f, 0.3f}, ItemOrder + 4);
    return parent;
}

// Plates stand at x -1.6, 0.3 and 2.2; at 1.7 wide they leave gaps of 0.2.
void AddPlate(GameObject* stations, int index) {
    GameObject* go = MakePicture("KababiPlate" + std::to_string(index), stations,
                                 {-1.6f + 1.9f * static_cast<float>(index), -3.4f, 0}, "KababiPlate", {1.7f, 1.2f},
                                 ItemOrder - 2);
    // The set starts without any food but is already marked for the customer, as the plate is the
    // thing that gets served.
    auto* draggable = MakeDraggableItem(go, {1.7f, 1.2f}, FoodSet({}, FoodState::ReadyForCustomer));
    auto* plate = go->AddComponent<KababiPlate>();
    plate->_draggable = draggable;
    // These foods are listed in their cooked state only, so a raw or burnt kabab matches no entry.
    // Ash is missing here because it is served in its own bowls.
    for (const char* food : {KababiPlate::Rice, KababiPlate::Bread, KababiPlate::Tomato, KababiPlate::KababKoobideh,
                             KababiPlate::JujehKabab, KababiPlate::KababBarg}) {
        plate->_droppableFoodSets.push_back({FoodSet({food}, FoodState::Cooked), true});
    }
    // Orange and herbs are never cooked, so they are accepted raw.
    for (const char* food : {KababiPlate::Orange, KababiPlate::Herbs}) {
        plate->_droppableFoodSets.push_back({FoodSet({food}, FoodState::Raw), true});
    }
    // The order of these two calls fixes the indices: in every ingredient list of the plate, entry
    // 0 belongs to bread and entry 1 to rice. Swapping them would show ingredients on the wrong
    // base.
    plate->_breadParent = AddPlateBase(plate, go, KababiPlate::Bread);
    plate->_riceParent = AddPlateBase(plate, go, KababiPlate::Rice);
    plate->_bread = MakePicture("BreadOnPlate", plate->_breadParent.get(), {0, 0, 0}, "BreadOnPlate", {1.4f, 0.8f},
                                ItemOrder + 1);
    plate->_rice = MakePicture("RiceOnPlate", plate->_riceParent.get(), {0, 0, 0}, "RiceOnPlate", {1.3f, 0.7f},
                               ItemOrder + 1);
    // The plate's rice carries the same level extras as the rice in the pot.
    AddRiceGarnish(plate->_rice.get());
    // An empty plate shows neither base. The bread's parent stays active with everything in it
    // hidden, while the rice's parent is switched off as a whole.
    plate->_bread->SetActive(false);
    plate->_rice->SetActive(false);
    plate->_riceParent->SetActive(false);

    Ref<Draggable> carried(draggable);
    Ref<KababiPlate> zone(plate);
    draggable->_onDragEndEvent.AddPersistentListener([carried] { if (carried) carried->Tween(); });
    // Served or thrown away: an empty plate is back in its place, taking everything again.
    draggable->_onSuccessfulDropEvent.AddPersistentListener([carried, zone] {
        // The food set is emptied first, so that switching the component off and on again restarts
        // it with an empty plate. The drag state is reset after that.
        if (zone) {
            zone->ResetFoodSet();
            zone->SetEnabled(false);
            zone->SetEnabled(true);
        }
        if (carried) carried->ResetDraggedObjectProperties();
    });
}

} // namespace

void AddKababiStations(Scene& scene) {
    GameObject* stations = StationsParent(scene);
    // Order -10 puts the counter behind the stations that stand on it.
    MakePicture("Counter", stations, {0, -3.0f, 0}, "KababiCounter", {10.8f, 9.0f}, -10);
    AddBraziers(stations);
    AddRicePot(stations);
    AddAshPot(stations);
    AddFurnace(stations);
    // The index sets the plate's name and its place in the row.
    for (int i = 0; i < Plates; ++i) {
        AddPlate(stations, i);
    }
    AddRawStore(stations, KababiPlate::Orange, {-1.6f, -5.9f, 0}, {1.3f, 1.0f});
    AddRawStore(stations, KababiPlate::Herbs, {-3.9f, -7.6f, 0}, {1.3f, 1.0f});
    // Doogh comes from a refillable store and not from a raw one, and it is also the one food left
    // out of the trash bin's list below.
    AddRefillableFood(stations, Doogh, {1.4f, -5.9f, 0});
    // Every food of the stage but the refillable one, which was bought with gems.
    AddTrashBin(stations,
                {KababiPlate::KababKoobideh, KababiPlate::JujehKabab, KababiPlate::KababBarg, KababiPlate::Tomato,
                 KababiPlate::Orange, KababiPlate::Herbs, KababiPlate::Bread, KababiPlate::Rice, Ash},
                {4.3f, -6.2f, 0});
}
