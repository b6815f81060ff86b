/*
 * Drives presses, moves and releases through the event system over world colliders and checks the
 * order in which a carried item and the zones below it hear about them. The item and the zones
 * append to one shared list, so the list shows the order between objects as well as within one.
 * Test points are given in world units and turned into screen points through the main camera, so
 * SetUp must create that camera before a test asks for one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Physics2DRaycaster.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;
using Events = std::vector<std::string>;

// Gives "nothing" for a null pointerDrag, so the log can tell a hover during a drag from one after
// it.
std::string Carried(const PointerEventData& data) {
    return data.pointerDrag ? data.pointerDrag->name() : "nothing";
}

// A pick-up item: follows the pointer and turns its collider off while carried, so the
// zone below it takes the pointer.
class Carry : public Component,
              public IPointerDownHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    // MakeItem sets this right after adding the component. The handlers use it without a check, so
    // it must be set before the first pointer event.
    Events* events = nullptr;
    void OnPointerDown(PointerEventData&) override { events->push_back(name() + " press"); }
    void OnBeginDrag(PointerEventData&) override {
        events->push_back(name() + " begin");
        GetComponent<BoxCollider2D>()->SetEnabled(false);
        // The item stays on this layer after the drag: OnEndDrag restores the collider but not the
        // layer.
        GetComponent<SpriteRenderer>()->sortingLayerName = SortingLayer::OnAir;
    }
    void OnDrag(PointerEventData& data) override {
        Vector3 world = Camera::MainView().ScreenToWorldPoint(data.position);
        // ScreenToWorldPoint returns a point on the camera's plane, here z = -10, so z is set back
        // to 0 to keep the item level with the zones.
        transform().SetPosition({world.x, world.y, 0});
        // Drag events in a row are logged once, so the expected lists don't depend on how many
        // steps a drag takes. An event from a zone in between lets the next drag be logged again.
        if (events->empty() || events->back() != name() + " drag") {
            events->push_back(name() + " drag");
        }
    }
    void OnEndDrag(PointerEventData&) override {
        events->push_back(name() + " end");
        GetComponent<BoxCollider2D>()->SetEnabled(true);
    }
};

// A drop zone: records hover and drops, with what is carried at that moment.
class Zone : public Component, public IPointerEnterHandler, public IPointerExitHandler, public IDropHandler {
public:
    Events* events = nullptr;
    void OnPointerEnter(PointerEventData& data) override {
        events->push_back(name() + " enter " + Carried(data));
    }
    void OnPointerExit(PointerEventData& data) override {
        events->push_back(name() + " exit " + Carried(data));
    }
    void OnDrop(PointerEventData& data) override { events->push_back(name() + " drop " + Carried(data)); }
};

class DragAndDropTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventSystem::Reset();
        EventSystem::Install();
        // With no threshold the first move after a press already starts the drag.
        EventSystem::SetDragThreshold(0);
        Physics2DRaycaster::Install();
        Physics2DRaycaster::Install(); // once is enough; a second call adds nothing
        SceneManager::RegisterScene("Kitchen", [](Scene&) {});
        SceneManager::LoadSceneNow("Kitchen");
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = Camera::MainCameraTag;
        cameraObject->transform().localPosition = {0, 0, -10};
        cameraObject->AddComponent<Camera>();
    }

    GameObject* MakeItem(const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().localPosition = at;
        go->AddComponent<SpriteRenderer>()->sortingLayerName = SortingLayer::OnTable;
        go->AddComponent<BoxCollider2D>();
        go->AddComponent<Carry>()->events = &events;
        return go;
    }
    // The default collider is 1.5 wide, so a zone at x = 2 spans 1.25 to 2.75.
    GameObject* MakeZone(const std::string& name, Vector3 at, Vector2 size = {1.5f, 1.5f}) {
        GameObject* go = GameObject::Create(name);
        go->transform().localPosition = at;
        go->AddComponent<SpriteRenderer>();
        go->AddComponent<BoxCollider2D>()->size = size;
        go->AddComponent<Zone>()->events = &events;
        return go;
    }
    static Vector2 Screen(Vector3 world) { return Camera::MainView().WorldToScreenPoint(world); }

    Events events;
};

TEST_F(DragAndDropTest, DraggingAnItemOntoAZoneHoversDropsThenEnds) {
    GameObject* item = MakeItem("Sausage", {-2, 0, 0});
    MakeZone("Grill", {2, 0, 0});

    // Six even steps of 4/6 put the item at about -1.33, -0.67, 0, 0.67, 1.33 and 2. The fifth is
    // the first inside the grill, so four moves fold into one "drag" entry before the enter and
    // the last two fold into one after it.
    driver.Drag(Screen({-2, 0, 0}), Screen({2, 0, 0}), 6);

    // The drop comes before the end, while the item's collider is still off. The grill's exit
    // comes last, when the carried object has already been cleared, hence "nothing".
    EXPECT_EQ(events, (Events{"Sausage press", "Sausage begin", "Sausage drag", "Grill enter Sausage",
                              "Sausage drag", "Grill drop Sausage", "Sausage end", "Grill exit nothing"}));
    Vector3 at = item->transform().position();
    EXPECT_NEAR(at.x, 2, 1e-4);
    EXPECT_NEAR(at.y, 0, 1e-4);
    EXPECT_TRUE(item->GetComponent<BoxCollider2D>()->enabled());
}

TEST_F(DragAndDropTest, LeavingAZoneBeforeTheReleaseExitsWhileCarrying) {
    MakeItem("Bun", {-3, 0, 0});
    // A 1x1 plate spans -0.5 to 0.5, so the move to x = 3 leaves it and the release there finds no
    // zone: the list has no drop.
    MakeZone("Plate", {0, 0, 0}, {1, 1});

    driver.PointerDown(Screen({-3, 0, 0}));
    driver.PointerMove(Screen({0, 0, 0}));
    driver.PointerMove(Screen({3, 0, 0}));
    driver.PointerUp(Screen({3, 0, 0}));

    // The first move lands on the plate: hover is settled before the drag begins, and
    // the zone already sees what is being carried (chosen at the press).
    EXPECT_EQ(events, (Events{"Bun press", "Plate enter Bun", "Bun begin", "Bun drag", "Plate exit Bun",
                              "Bun drag", "Bun end"}));
}

TEST_F(DragAndDropTest, TheFrontColliderTakesThePressAndTheUiBlocksTheWorld) {
    MakeZone("Tray", {0, 0, 0}, {3, 3});
    MakeItem("Cake", {0, 0, 0}); // on the tray, on a later layer

    driver.Tap(Screen({0, 0, 0}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "Cake press");

    // A full-screen overlay image (a popup's dimmer) takes every hit first.
    events.clear();
    GameObject* canvas = GameObject::Create("Popup");
    auto* rt = canvas->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta stretch the box over the whole screen.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    // The image has no handlers, yet the list stays empty: the event goes to the first hit and is
    // not passed on to the cake below. Half transparency doesn't let it through either.
    driver.Drag(Screen({0, 0, 0}), Screen({2, 0, 0}), 3);
    EXPECT_EQ(events, Events{});

    // RaycastAll still lists what lies below, front to back, so the blocking comes from using the
    // first hit and not from hiding the others.
    auto hits = EventSystem::RaycastAll(Screen({0, 0, 0}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Popup");
    EXPECT_EQ(hits[1].gameObject->name(), "Cake");
    EXPECT_EQ(hits[2].gameObject->name(), "Tray");
    // From the camera at z = -10 to the cake at z = 0.
    EXPECT_FLOAT_EQ(hits[1].distance, 10);
}

} // namespace
