/*
 * Checks which box colliders a point query finds and in what order it returns them. The fixture
 * loads an empty scene, the tests fill it through Box, and HitNames turns a query into a list of
 * names, so an expected list reads from the front-most hit to the rearmost. The order tests vary
 * sorting layer, order within the layer, depth and place in the hierarchy; the shape test compares
 * the collider's own answer with that of the scene-wide query. Boxes stay in the scene between
 * queries, so a test that reuses a spot has to remove the earlier box first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class Physics2DTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("Physics", [](Scene&) {});
        SceneManager::LoadSceneNow("Physics");
    }

    // With an empty layer the box gets no SpriteRenderer, and order is then ignored. The position
    // is local, so under a parent it is relative to that parent.
    static GameObject* Box(const std::string& name, Vector3 position, const std::string& layer = "",
                           int order = 0, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().localPosition = position;
        go->AddComponent<BoxCollider2D>();
        if (!layer.empty()) {
            auto* renderer = go->AddComponent<SpriteRenderer>();
            renderer->sortingLayerName = layer;
            renderer->sortingOrder = order;
        }
        return go;
    }

    // Keeps the order of the query untouched; sorting the names here would make the order tests
    // meaningless.
    static std::vector<std::string> HitNames(Vector2 point) {
        std::vector<std::string> names;
        for (auto& hit : Physics2D::OverlapPointAll(point)) {
            names.push_back(hit.gameObject().name());
        }
        return names;
    }
};

// Layer outranks order: CarriedLow at order -5 still comes before Plate at order 2, because OnAir
// lies in front of OnTable. Order outranks depth: Plate at z 0 comes before PlateNear at z -3.
// Only PlateNear and PlateFar, equal in layer and order, are decided by depth. Background has no
// renderer and comes last.
TEST_F(Physics2DTest, HitsAreOrderedByLayerThenOrderThenDistance) {
    Box("Background", {0, 0, 0});
    Box("Walking", {0, 0, 0}, SortingLayer::CustomerMoving);
    Box("Standing", {0, 0, 0}, SortingLayer::CustomerStill);
    Box("CarriedLow", {0, 0, 0}, SortingLayer::OnAir, -5);
    Box("Plate", {0, 0, 0}, SortingLayer::OnTable, 2);
    Box("PlateFar", {0, 0, 3}, SortingLayer::OnTable, 1);
    Box("PlateNear", {0, 0, -3}, SortingLayer::OnTable, 1);
    Box("CarriedHigh", {0, 0, 0}, SortingLayer::OnAir, 4);

    EXPECT_EQ(HitNames({0, 0}), (std::vector<std::string>{"CarriedHigh", "CarriedLow", "Plate", "PlateNear",
                                                          "PlateFar", "Standing", "Walking", "Background"}));
}

// All three boxes tie on layer, order and depth, so only their place in the hierarchy is left to
// decide. A child counts as later than its parent, which lets an item win over the zone it lies
// on.
TEST_F(Physics2DTest, EqualHitsPutTheLaterObjectFirstEveryTime) {
    GameObject* zone = Box("Zone", {0, 0, 0}, SortingLayer::OnTable);
    Box("ItemOnZone", {0, 0, 0}, SortingLayer::OnTable, 0, zone);
    Box("LaterSibling", {0, 0, 0}, SortingLayer::OnTable);

    auto expected = std::vector<std::string>{"LaterSibling", "ItemOnZone", "Zone"};
    EXPECT_EQ(HitNames({0, 0}), expected);
    // The same query again must give the same list; a sort that left ties undecided could swap
    // them between calls.
    EXPECT_EQ(HitNames({0, 0}), expected);
}

// Covers two separate ways to drop out of a query: the collider itself is switched off, or an
// ancestor is inactive while the collider and its own object are left alone. Undoing both must
// bring the boxes back without adding them again.
TEST_F(Physics2DTest, SwitchedOffAndInactiveCollidersAreNotHit) {
    GameObject* off = Box("Off", {0, 0, 0});
    off->GetComponent<BoxCollider2D>()->SetEnabled(false);
    GameObject* parent = GameObject::Create("HiddenParent");
    Box("UnderHiddenParent", {0, 0, 0}, "", 0, parent);
    parent->SetActive(false);
    Box("On", {0, 0, 0});

    EXPECT_EQ(HitNames({0, 0}), (std::vector<std::string>{"On"}));
    off->GetComponent<BoxCollider2D>()->SetEnabled(true);
    parent->SetActive(true);
    EXPECT_EQ(HitNames({0, 0}).size(), 3u);
}

TEST_F(Physics2DTest, TheBoxFollowsSizeOffsetScaleAndTurn) {
    // The turn is in degrees around z. The text in what names the object and also labels a failed
    // expectation.
    struct Case {
        const char* what;
        Vector2 size, offset;
        Vector3 position, scale;
        float turn;
        Vector2 point;
        bool hit;
    };
    // A 2 by 1 box at (5, 5) spans x 4 to 6 and y 4.5 to 5.5, so the corner (6, 5.5) still counts
    // as a hit and x 6.1 does not. Offset 3 moves the span to x 2 to 4, which leaves out the
    // object's own centre. Scale 2 stretches the half width from 1 to 2, so 1.9 hits. After a
    // quarter turn the half width 1 lies along y and the half height 0.5 along x: 0.9 hits upwards
    // and misses sideways.
    const Case cases[] = {
        {"inside", {2, 1}, {0, 0}, {5, 5, 0}, {1, 1, 1}, 0, {5.9f, 5.4f}, true},
        {"on the edge", {2, 1}, {0, 0}, {5, 5, 0}, {1, 1, 1}, 0, {6, 5.5f}, true},
        {"beyond the width", {2, 1}, {0, 0}, {5, 5, 0}, {1, 1, 1}, 0, {6.1f, 5}, false},
        {"beyond the height", {2, 1}, {0, 0}, {5, 5, 0}, {1, 1, 1}, 0, {5, 5.6f}, false},
        {"offset moves the box", {2, 1}, {3, 0}, {0, 0, 0}, {1, 1, 1}, 0, {3.9f, 0}, true},
        {"offset leaves the centre", {2, 1}, {3, 0}, {0, 0, 0}, {1, 1, 1}, 0, {0, 0}, false},
        {"scale widens", {2, 1}, {0, 0}, {0, 0, 0}, {2, 1, 1}, 0, {1.9f, 0}, true},
        {"flat scale hits nothing", {2, 1}, {0, 0}, {0, 0, 0}, {0, 1, 1}, 0, {0, 0}, false},
        {"a quarter turn swaps the sides", {2, 1}, {0, 0}, {0, 0, 0}, {1, 1, 1}, 90, {0, 0.9f}, true},
        {"a quarter turn narrows", {2, 1}, {0, 0}, {0, 0, 0}, {1, 1, 1}, 90, {0.9f, 0}, false},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.what);
        go->transform().localPosition = c.position;
        go->transform().localScale = c.scale;
        go->transform().localEulerAngles = {0, 0, c.turn};
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = c.size;
        box->offset = c.offset;
        EXPECT_EQ(box->OverlapPoint(c.point), c.hit) << c.what;
        // Comparing with box covers both outcomes: for a hit the query must return this very
        // collider, for a miss anything but it.
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == box, c.hit) << c.what;
        // The old box has to be gone before the next case queries, since several cases share one
        // position; the frame step gives the destruction time to happen.
        Destroy(go);
        driver.Step();
    }
}

TEST_F(Physics2DTest, SortingGroupAndChildRendererGiveTheColliderItsPlace) {
    // A customer figure: the collider on the root, the pictures below, the group on top.
    GameObject* customer = Box("Customer", {0, 0, 0});
    auto* group = customer->AddComponent<SortingGroup>();
    group->sortingLayerName = SortingLayer::CustomerMoving;
    GameObject* body = GameObject::Create("Body", customer);
    // This layer would put the customer in front in both halves of the test, so the second
    // expectation holds only if the group's values win over those of the child renderer.
    body->AddComponent<SpriteRenderer>()->sortingLayerName = SortingLayer::OnAir;
    GameObject* plate = Box("Plate", {0, 0, 0}, SortingLayer::Default);
    (void)plate;

    EXPECT_EQ(HitNames({0, 0}), (std::vector<std::string>{"Customer", "Plate"}));
    auto hits = Physics2D::OverlapPointAll({0, 0});
    EXPECT_EQ(hits[0].sortingLayerRank, SortingLayer::Rank(SortingLayer::CustomerMoving));

    // Both objects now share the Default layer, and order -1 falls behind the plate's 0. The
    // change is made on the live group, so the query must read the current values each time.
    group->sortingLayerName = SortingLayer::Default;
    group->sortingOrder = -1;
    EXPECT_EQ(HitNames({0, 0}), (std::vector<std::string>{"Plate", "Customer"}));
}

TEST_F(Physics2DTest, DistanceIsMeasuredFromTheMainCamera) {
    GameObject* cameraObject = GameObject::Create("Camera");
    // The distance is measured from the camera carrying this tag, so it must be set before the
    // query.
    cameraObject->tag = Camera::MainCameraTag;
    cameraObject->transform().localPosition = {0, 0, -20};
    cameraObject->AddComponent<Camera>();
    Box("Item", {0, 0, 5});

    auto hits = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(hits.size(), 1u);
    // From z -20 to z 5 is 25; measured from the origin it would be 5.
    EXPECT_FLOAT_EQ(hits[0].distance, 25);
}

} // namespace
