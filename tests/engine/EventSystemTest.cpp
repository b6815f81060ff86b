#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Shared by all recorders, so it also shows the order between objects. It outlives each test, so
// SetUp clears it.
std::vector<std::string> g_events;

// Records every pointer event it gets, with its object's name.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { g_events.push_back("down " + name()); }
    void OnPointerUp(PointerEventData&) override { g_events.push_back("up " + name()); }
    void OnPointerClick(PointerEventData&) override { g_events.push_back("click " + name()); }
    void OnPointerEnter(PointerEventData& e) override {
        // The suffix appears only if something was chosen for dragging when the pointer came in. A
        // plain hover before a press logs just the name.
        g_events.push_back("enter " + name() + (e.pointerDrag ? " carrying " + e.pointerDrag->name() : ""));
    }
    void OnPointerExit(PointerEventData&) override { g_events.push_back("exit " + name()); }
    void OnBeginDrag(PointerEventData&) override { g_events.push_back("begin " + name()); }
    void OnDrag(PointerEventData&) override { g_events.push_back("drag " + name()); }
    void OnEndDrag(PointerEventData&) override { g_events.push_back("end " + name()); }
};

// A point raycaster standing in for the world's colliders: hits its objects when the
// point is in their box.
class FakeWorldRaycaster : public Raycaster {
public:
    // The handles read as empty once an object is destroyed, and Raycast skips those, so a stale
    // entry gives no hit.
    std::vector<std::pair<Ref<GameObject>, Rect>> targets;
    void Raycast(Vector2 p, std::vector<RaycastResult>& results) override {
        for (auto& [go, r] : targets) {
            if (go && r.Contains(p)) {
                RaycastResult hit;
                hit.gameObject = go;
                hit.module = this;
                // Hits are added to the list without clearing it, in the order of `targets`, so
                // for overlapping boxes the earlier entry comes first.
                results.push_back(hit);
            }
        }
    }
};

class EventSystemTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventSystem::Install();
        EventSystem::Reset();
        g_events.clear();
        SceneManager::RegisterScene("UiTest", [](Scene&) {});
        SceneManager::LoadSceneNow("UiTest");
    }
    void TearDown() override {
        EventSystem::Reset();
        EngineTest::TearDown();
    }

    static GameObject* MakeCanvas(const std::string& name, int order) {
        auto* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        // Stretches the canvas over the whole screen, so children with default anchors sit around
        // its centre.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    // A 200x200 image centred on the screen point (540, 960).
    static GameObject* MakeImage(const std::string& name, GameObject* parent, bool recorder = true) {
        auto* go = GameObject::Create(name, parent);
        // Covers x 440 to 640 and y 860 to 1060, so (10, 10) is well outside. Pass false for
        // `recorder` to get a graphic that takes hits but handles nothing.
        go->AddComponent<RectTransform>()->sizeDelta = {200, 200};
        go->AddComponent<Image>();
        if (recorder) {
            go->AddComponent<Recorder>();
        }
        return go;
    }
    const Vector2 centre{540, 960};
};

TEST_F(EventSystemTest, TapGoesToTheTopMostCanvasOnly) {
    // The higher sorting order wins whatever the hierarchy order is.
    auto* top = MakeCanvas("Top", 20);
    // Made after Top, so it would be in front if the hierarchy decided. Only the sorting order
    // puts Top first.
    auto* low = MakeCanvas("Low", 10);
    MakeImage("TopImage", top);
    MakeImage("LowImage", low);
    driver.Tap(centre);
    // The exit after the click shows that lifting the pointer ends the hover, though it did not
    // move. LowImage hears nothing at all.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter TopImage", "down TopImage", "up TopImage",
                                                  "click TopImage", "exit TopImage"}));
}

TEST_F(EventSystemTest, EqualOrdersAndOneCanvasFollowTheHierarchy) {
    auto* a = MakeCanvas("A", 5);
    auto* b = MakeCanvas("B", 5);
    MakeImage("InA", a);
    MakeImage("InBFirst", b);
    MakeImage("InBLast", b);
    driver.Tap(centre);
    ASSERT_FALSE(g_events.empty());
    // B comes after A in the hierarchy and InBLast after InBFirst, so the last one made is in
    // front at both levels.
    EXPECT_EQ(g_events[1], "down InBLast");
}

TEST_F(EventSystemTest, CanvasGroupsThatDoNotBlockLetThePointerThrough) {
    auto* top = MakeCanvas("Top", 20);
    auto* low = MakeCanvas("Low", 10);
    MakeImage("TopImage", top);
    MakeImage("LowImage", low);
    // The group sits on the canvas and not on the image, so the setting must reach the children
    // for the tap to fall through.
    top->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    driver.Tap(centre);
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events[1], "down LowImage");
}

TEST_F(EventSystemTest, InactiveObjectsAndNonTargetsTakeNoHit) {
    auto* top = MakeCanvas("Top", 20);
    auto* low = MakeCanvas("Low", 10);
    auto* hidden = MakeImage("Hidden", top);
    auto* noTarget = MakeImage("NoTarget", top);
    MakeImage("LowImage", low);
    hidden->SetActive(false);
    // Two different ways out of the hit test: Hidden is inactive, while NoTarget is active and
    // merely refuses hits. Both must be skipped for the tap to reach LowImage.
    noTarget->GetComponent<Image>()->raycastTarget = false;
    driver.Tap(centre);
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events[1], "down LowImage");
}

TEST_F(EventSystemTest, AnOverlayWithoutHandlersBlocksWhatIsBelow) {
    auto* popup = MakeCanvas("Popup", 30);
    MakeImage("Overlay", popup, false);
    MakeImage("Behind", MakeCanvas("Menu", 0));
    driver.Tap(centre);
    // The overlay takes the hit and neither it nor its canvas handles it, so the event ends there.
    // It climbs to parents, not to the next hit.
    EXPECT_TRUE(g_events.empty());
}

TEST_F(EventSystemTest, ClickBubblesToTheNearestHandlerAndNeedsTheReleaseOverIt) {
    auto* canvas = MakeCanvas("Canvas", 0);
    auto* buttonObject = MakeImage("Button", canvas, false);
    int clicks = 0;
    auto* button = buttonObject->AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    // The label lies in front and takes the hit. It has no click handler, so the click climbs to
    // the button, its parent.
    MakeImage("Label", buttonObject, false);  // a child graphic over the button
    driver.Tap(centre);
    EXPECT_EQ(clicks, 1);
    // Released away from the button: no click.
    driver.PointerDown(centre);
    // The press was on the button but the release is outside its box, and a click needs both.
    driver.PointerUp({10, 10});
    EXPECT_EQ(clicks, 1);
    // Not interactable, or under a group that switches interaction off: no click.
    button->interactable = false;
    driver.Tap(centre);
    button->interactable = true;
    // The button's own flag is switched back on first, so the group two levels above the label is
    // what stops this tap.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    driver.Tap(centre);
    EXPECT_EQ(clicks, 1);
    // Firing the event directly runs the listeners whatever the state.
    button->onClick.Invoke();
    // The group is still not interactable here: Invoke runs the listeners without asking, so
    // callers that need the check can't rely on it.
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, DragChoosesItsHandlerAtThePressAndSeesTheCarriedObjectOnEnter) {
    EventSystem::SetDragThreshold(0);
    // The event system is given the shared pointer. The test keeps its own to fill in the targets
    // and to name the raycaster when removing it.
    auto world = std::make_shared<FakeWorldRaycaster>();
    EventSystem::AddRaycaster(world);
    auto* item = GameObject::Create("Item");
    item->AddComponent<Recorder>();
    auto* zone = GameObject::Create("Zone");
    zone->AddComponent<Recorder>();
    // Item spans x 0 to 100 and Zone 200 to 300, so the first of the two moves, to x = 150, falls
    // in the gap.
    world->targets = {{item, Rect{0, 0, 100, 100}}, {zone, Rect{200, 0, 100, 100}}};
    // Moves to (150, 50), over nothing, then onto the zone.
    driver.Drag({50, 50}, {250, 50}, 2);
    // "exit Item" precedes "begin Item" because each move settles the hover before it starts the
    // drag. Item still gets the drag, up and end events away from its box, as it was chosen at the
    // press. There is no click, since the release is over Zone.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter Item", "down Item",
                                                  "exit Item", "begin Item", "drag Item",
                                                  "enter Zone carrying Item", "drag Item",
                                                  "up Item", "end Item", "exit Zone"}));
    EventSystem::RemoveRaycaster(world.get());
}

TEST_F(EventSystemTest, UiHitsComeBeforeOtherRaycasters) {
    auto world = std::make_shared<FakeWorldRaycaster>();
    EventSystem::AddRaycaster(world);
    auto* item = GameObject::Create("WorldItem");
    item->AddComponent<Recorder>();
    world->targets = {{item, Rect{0, 0, 1080, 1920}}};
    // A sorting order of -100 is still in front: it ranks canvases among themselves, not against
    // other raycasters.
    MakeImage("UiImage", MakeCanvas("Canvas", -100));
    auto hits = EventSystem::RaycastAll(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "UiImage");
    EXPECT_EQ(hits[1].gameObject->name(), "WorldItem");
    // The canvas covers this point too, but it has no graphic of its own and so takes no hit.
    driver.Tap({10, 10});  // outside the image: the world item takes it
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events[1], "down WorldItem");
    EventSystem::RemoveRaycaster(world.get());
}

TEST_F(EventSystemTest, AHandlerDestroyedDuringThePressGetsNoMoreEvents) {
    auto* canvas = MakeCanvas("Canvas", 0);
    auto* image = MakeImage("Gone", canvas);
    driver.PointerDown(centre);
    Destroy(image);
    // Carries out the destruction while the pointer is still held. The release then gives no up,
    // click or exit for the lost object.
    driver.Step();
    driver.PointerUp(centre);
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter Gone", "down Gone"}));
}

} // namespace
