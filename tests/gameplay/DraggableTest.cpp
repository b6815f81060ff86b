/*
 * Drags items over drop zones with a simulated pointer and checks who handles the release. Items
 * and zones write to one shared event list, so an expected list fixes the order across both sides
 * as well as the calls themselves. A drag runs as pointer down, a first move that begins it, more
 * moves that select or clear the item's drop zone, and a release that ends in either success or a
 * plain end. New objects get one driver step before the pointer touches them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/SpriteRenderer.h"
#include "gameplay/kitchen/DropZone.h"
#include "gameplay/kitchen/GameplayItemOnDragSpriteHandler.h"
#include "tests/gameplay/DraggableTest.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// A zone that records its own handling of accepted sets.
class RecordingZone : public DropZone {
public:
    // Borrowed from the fixture. It must be set before the first accepted drop, since OnDrop uses
    // it unchecked.
    Events* events = nullptr;
    // An empty plate carries a set without foods, and calling front() on an empty list is
    // undefined, hence the "nothing" branch.
    void OnDrop(const FoodSet& foodSet) override {
        events->push_back(name() + " takes " + (foodSet.Foods.empty() ? "nothing" : foodSet.Foods.front()));
    }
};

class DraggableTest : public kitchentest::KitchenDragTest {
protected:
    Draggable* MakeItem(const std::string& name, Vector3 at, FoodSet set = {{"Tomato"}, FoodState::Raw}) {
        Draggable* item = MakeDraggable(name, at, std::move(set));
        // The name is captured by value because the listeners outlive this call and its reference
        // parameter.
        item->_onDragBeginEvent.AddPersistentListener([this, name] { events.push_back(name + " begin"); });
        item->_onDragEndEvent.AddPersistentListener([this, name] { events.push_back(name + " end"); });
        item->_onSuccessfulDropEvent.AddPersistentListener([this, name] { events.push_back(name + " success"); });
        item->_onTweenCompleteEvent.AddPersistentListener([this, name] { events.push_back(name + " home"); });
        return item;
    }
    RecordingZone* MakeZone(const std::string& name, Vector3 at, std::vector<DropZone::DroppableFoodSet> entries,
                            Vector2 size = {1.5f, 1.5f}) {
        GameObject* go = GameObject::Create(name);
        go->transform().localPosition = at;
        go->AddComponent<SpriteRenderer>()->sortingLayerName = SortingLayer::OnTable;
        go->AddComponent<BoxCollider2D>()->size = size;
        auto* zone = go->AddComponent<RecordingZone>();
        zone->events = &events;
        zone->_droppableFoodSets = std::move(entries);
        return zone;
    }
    // The entry matches on food and state together: with Raw Tomato accepted, a Burnt Tomato is
    // turned away.
    static std::vector<DropZone::DroppableFoodSet> Accepts(const std::string& food, FoodState state) {
        return {{FoodSet({food}, state), true}};
    }

    Events events;
};

TEST_F(DraggableTest, DropsEndAsTheZoneAndTheSetDecide) {
    struct Case {
        const char* what;
        bool overZone;
        FoodState carried;
        Events expected;
    };
    // A refused drop leaves the same trace as one on empty space, and success replaces the end
    // event instead of following it.
    const Case cases[] = {
        {"empty space", false, FoodState::Raw, {"Tomato begin", "Tomato end"}},
        {"accepted", true, FoodState::Raw, {"Tomato begin", "Plate takes Tomato", "Tomato success"}},
        {"refused", true, FoodState::Burnt, {"Tomato begin", "Tomato end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Draggable* item = MakeItem("Tomato", {-3, 0, 0}, {{"Tomato"}, c.carried});
        RecordingZone* zone = MakeZone("Plate", {2, 0, 0}, Accepts("Tomato", FoodState::Raw));
        driver.Step();
        const Vector3 target = c.overZone ? Vector3{2, 0, 0} : Vector3{0, -4, 0};
        driver.PointerDown(Screen({-3, 0, 0}));
        // The drag begins at the first move; the item keeps its offset from that point.
        driver.PointerMove(Screen({-2.9f, 0, 0}));
        // Halfway to the zone is x = -3 + 5 * 0.5 = -0.5, still outside it, as it spans 1.25 to
        // 2.75.
        driver.PointerMove(Screen(Vector3{-3, 0, 0} + (target - Vector3{-3, 0, 0}) * 0.5f));
        // The drag began at -2.9 with the item at -3, so the item trails the pointer by 0.1: a
        // pointer at 2 leaves it at 1.9.
        driver.PointerMove(Screen(target));
        if (c.overZone) {
            // The zone grows on hover, whether or not it will take the set.
            driver.StepSeconds(0.2f);
            EXPECT_NEAR(zone->transform().localScale.x, 1.5f, 1e-4);
            // Hovering selects the zone even for the Burnt set. Whether the set is accepted is
            // decided at the release.
            EXPECT_EQ(item->dropZone(), zone);
        }
        driver.PointerUp(Screen(target));
        // Checked without a step in between: the whole drop is handled inside the pointer release.
        EXPECT_EQ(events, c.expected);
        driver.StepSeconds(0.2f);
        EXPECT_NEAR(zone->transform().localScale.x, 1.0f, 1e-4);
        // Not flown home by itself: the scene wires that.
        EXPECT_NEAR(item->transform().position().x, target.x - 0.1f, 1e-3);
        // The next case puts objects with the same names at the same points, so the old ones have
        // to be gone before it starts.
        Destroy(&item->gameObject());
        Destroy(&zone->gameObject());
        driver.Step();
    }
}

TEST_F(DraggableTest, ACarriedItemIsOnAirWithoutItsColliderAndTheTweenPutsItBack) {
    Draggable* item = MakeItem("Bread", {0, 0, 0});  // resting at the world origin
    GameObject* crumbs = GameObject::Create("Crumbs", &item->gameObject());
    auto* crumbsRenderer = crumbs->AddComponent<SpriteRenderer>();
    // Hidden on purpose: the layer change has to reach inactive children too, or one shown during
    // the drag would be drawn on the wrong layer.
    crumbs->SetActive(false);
    // Added after the recorder from MakeItem, and it supplies the flight home that the item does
    // not start by itself.
    item->_onDragEndEvent.AddPersistentListener([item] { item->Tween(); });
    driver.Step();

    driver.PointerDown(Screen({0, 0, 0}));
    driver.PointerMove(Screen({0.5f, 0.5f, 0}));
    driver.PointerMove(Screen({2, 2, 0}));
    EXPECT_EQ(item->GetComponent<SpriteRenderer>()->sortingLayerName, SortingLayer::OnAir);
    EXPECT_EQ(crumbsRenderer->sortingLayerName, SortingLayer::OnAir);
    // With its collider on, the carried item would lie under the pointer and could keep the
    // raycast from the zone below.
    EXPECT_FALSE(item->GetComponent<BoxCollider2D>()->enabled());
    // The drag starts at the first move, with the pointer at 0.5 and the item at 0. The item keeps
    // that gap, so a pointer at 2 puts it at 1.5.
    EXPECT_NEAR(item->transform().position().x, 1.5f, 1e-3);
    driver.PointerUp(Screen({2, 2, 0}));
    driver.StepSeconds(0.3f);

    EXPECT_EQ(events, (Events{"Bread begin", "Bread end", "Bread home"}));
    EXPECT_NEAR(item->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(item->transform().position().y, 0, 1e-4);
    EXPECT_TRUE(item->GetComponent<BoxCollider2D>()->enabled());
    // The test gave the crumbs no layer of their own. OnTable is the resting layer of the item
    // above them.
    EXPECT_EQ(crumbsRenderer->sortingLayerName, SortingLayer::OnTable);

    // Hidden after a drop and shown again, it is back at its resting place.
    item->transform().SetPosition({3, 3, 0});
    item->gameObject().SetActive(false);
    // No frame passes between the two switches, so the return to the resting place happens within
    // these calls and needs no tween.
    item->gameObject().SetActive(true);
    EXPECT_NEAR(item->transform().position().x, 0, 1e-4);
}

TEST_F(DraggableTest, APlateOverItsOwnZoneDoesNotSelectIt) {
    Draggable* plate = MakeItem("Plate", {0, 0, 0}, {{}, FoodState::ReadyForCustomer});
    auto* zone = plate->gameObject().AddComponent<RecordingZone>();
    zone->events = &events;
    // The zone accepts exactly the set the plate carries. A missing drop can therefore come just
    // from the plate ignoring its own zone, not from a mismatch.
    zone->_droppableFoodSets = {{FoodSet({}, FoodState::ReadyForCustomer), true}};
    driver.Step();

    // A move of 0.2 stays inside the plate's 1x1 collider, which reaches 0.5 to each side.
    DragWorld({0, 0, 0}, {0.2f, 0, 0});
    // Had the zone taken the plate, the list would hold "Plate takes nothing".
    EXPECT_EQ(events, (Events{"Plate begin", "Plate end"}));
}

TEST_F(DraggableTest, LeavingEitherOfTwoOverlappingZonesClearsTheZone) {
    Draggable* item = MakeItem("Herbs", {-3, 0, 0}, {{"Herbs"}, FoodState::Raw});
    RecordingZone* big = MakeZone("Board", {0, 0, 0}, Accepts("Herbs", FoodState::Raw), {4, 4});
    RecordingZone* small = MakeZone("Bowl", {0.5f, 0, 0}, Accepts("Herbs", FoodState::Raw), {1, 1});
    // As a child, the bowl moves and scales with the board, so the board's growth on hover affects
    // it too.
    small->gameObject().SetParent(&big->gameObject());
    driver.Step();

    driver.PointerDown(Screen({-3, 0, 0}));
    driver.PointerMove(Screen({-2.9f, 0, 0}));
    driver.PointerMove(Screen({-1, 0, 0}));   // onto the board
    EXPECT_EQ(item->dropZone(), big);
    driver.PointerMove(Screen({0.5f, 0, 0})); // into the bowl on it
    EXPECT_EQ(item->dropZone(), small);
    driver.PointerMove(Screen({2.5f, 0, 0})); // out of the bowl, still over the board
    // The item remembers a single zone, with no stack of those below it. Leaving the inner one
    // clears it and does not bring the board back, so a release here ends like one on empty space.
    EXPECT_EQ(item->dropZone(), nullptr);
    driver.PointerUp(Screen({2.5f, 0, 0}));
    EXPECT_EQ(events, (Events{"Herbs begin", "Herbs end"}));
}

TEST_F(DraggableTest, AZoneSwitchedOffUnderTheItemServesNoOne) {
    Draggable* item = MakeItem("Ash", {-3, 0, 0}, {{"Ash"}, FoodState::ReadyForCustomer});
    RecordingZone* bubble = MakeZone("Bubble", {2, 0, 0}, Accepts("Ash", FoodState::ReadyForCustomer));
    driver.Step();

    driver.PointerDown(Screen({-3, 0, 0}));
    driver.PointerMove(Screen({0, 0, 0}));
    driver.PointerMove(Screen({2, 0, 0}));
    // The hover must have registered first, or the release below would prove nothing about a zone
    // that was switched off.
    ASSERT_EQ(item->dropZone(), bubble);
    bubble->gameObject().SetActive(false);  // the customer left
    // The pointer has not moved since the zone went off, so the release itself has to cope with a
    // remembered zone that is no longer active.
    driver.PointerUp(Screen({2, 0, 0}));
    EXPECT_EQ(events, (Events{"Ash begin", "Ash end"}));
}

TEST_F(DraggableTest, ClosedEntriesReopenWhenTheZoneIsSwitchedOnAgain) {
    RecordingZone* zone = MakeZone("Plate", {0, 0, 0},
                                   {{FoodSet({"Bread"}, FoodState::Cooked), true},
                                    {FoodSet({"Rice"}, FoodState::Cooked), true},
                                    {FoodSet({"Tomato"}, FoodState::Cooked), true}});
    driver.Step();
    // Rice is refused afterwards although it was closed in one call with Bread, while the Tomato
    // entry stays open.
    zone->DisableDroppable({"Bread", "Rice"});
    EXPECT_FALSE(zone->CanFoodSetBeDroppedHere({{"Rice"}, FoodState::Cooked}));
    EXPECT_TRUE(zone->CanFoodSetBeDroppedHere({{"Tomato"}, FoodState::Cooked}));
    zone->SetEnabled(false);
    // Switching the zone on reopens its entries, so a closure lasts no longer than the next
    // enable. Code that needs an entry to stay closed has to close it again.
    zone->SetEnabled(true);
    EXPECT_TRUE(zone->CanFoodSetBeDroppedHere({{"Rice"}, FoodState::Cooked}));
}

TEST_F(DraggableTest, TheCarriedPictureFollowsTheFoodLevel) {
    struct Case {
        int level;
        const char* expected;
    };
    // The levels pick the first and the last of the three pictures: the level is the index into
    // the list, so 2 gives "Orange2".
    for (const Case c : {Case{0, "Orange0"}, Case{2, "Orange2"}}) {
        SCOPED_TRACE(c.level);
        InstallKababi({{"Orange", c.level}});
        Draggable* store = MakeItem("OrangeStore", {0, 0, 0}, {{"Orange"}, FoodState::Raw});
        auto* renderer = store->GetComponent<SpriteRenderer>();
        auto* handler = store->gameObject().AddComponent<GameplayItemOnDragSpriteHandler>();
        handler->_itemName = "Orange";
        handler->_spritesPerLevel = {"Orange0", "Orange1", "Orange2"};
        handler->_spriteRenderer = renderer;
        store->_onDragBeginEvent.AddPersistentListener([handler] { handler->SetOnDragSprite(); });
        store->_onDragEndEvent.AddPersistentListener([handler] { handler->SetOriginalSprite(); });
        driver.Step();

        driver.PointerDown(Screen({0, 0, 0}));
        driver.PointerMove(Screen({1, 0, 0}));
        EXPECT_EQ(renderer->sprite, c.expected);
        driver.PointerUp(Screen({1, 0, 0}));
        // MakeDraggable uses the object's name as its sprite, so this is the picture from before
        // the drag.
        EXPECT_EQ(renderer->sprite, "OrangeStore");
        Destroy(&store->gameObject());
        driver.Step();
    }
}

} // namespace
