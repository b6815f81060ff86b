#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RectTransformUtility.h"
#include "engine/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class RectTransformTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("Boxes", [](Scene&) {});
        SceneManager::LoadSceneNow("Boxes");
    }
    static RectTransform* Box(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
        auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
};

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// A panel's scale grows or shrinks everything inside it about the panel's pivot: the
// children's offsets, their sizes and, through them, their own children.
TEST_F(RectTransformTest, AParentsScaleMovesAndScalesItsChildren) {
    struct Case {
        const char* name;
        Vector3 panelScale;
        Vector3 childScale;
        Rect child;       // on the screen
        Rect grandchild;  // on the screen
    };
    // The panel (400 x 200) sits at the screen's centre (540, 960); the child (100 x 50)
    // 100 units right of the panel's centre; the grandchild (20 x 10) 10 units above the
    // child's centre.
    const Case cases[] = {
        {"unscaled", {1, 1, 1}, {1, 1, 1}, {590, 935, 100, 50}, {630, 965, 20, 10}},
        {"panel doubled", {2, 2, 1}, {1, 1, 1}, {640, 910, 200, 100}, {720, 970, 40, 20}},
        {"panel halved across", {0.5f, 1, 1}, {1, 1, 1}, {565, 935, 50, 50}, {585, 965, 10, 10}},
        {"panel and child doubled", {2, 2, 1}, {2, 2, 1}, {540, 860, 400, 200}, {700, 980, 80, 40}},
        {"panel hidden by scale 0", {0, 0, 1}, {1, 1, 1}, {540, 960, 0, 0}, {540, 960, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = Box("Panel", nullptr, {0, 0}, {400, 200});
        auto* child = Box("Child", &panel->gameObject(), {100, 0}, {100, 50});
        auto* grandchild = Box("Grandchild", &child->gameObject(), {0, 10}, {20, 10});
        panel->transform().localScale = c.panelScale;
        child->transform().localScale = c.childScale;
        ExpectRect(panel->screenRect(), {540 - 200 * c.panelScale.x, 960 - 100 * c.panelScale.y,
                                         400 * c.panelScale.x, 200 * c.panelScale.y});
        ExpectRect(child->screenRect(), c.child);
        ExpectRect(grandchild->screenRect(), c.grandchild);
        // The layout's own sizes stay in the box's unscaled units.
        ExpectRect(child->rect(), {590, 935, 100, 50});
        EXPECT_FLOAT_EQ(grandchild->screenScale().x, c.panelScale.x * c.childScale.x);
        Destroy(&panel->gameObject());
        driver.Step();
    }
}

TEST_F(RectTransformTest, PointerHitsAndLocalPointsFollowTheScaledChild) {
    auto* panel = Box("Panel", nullptr, {0, 0}, {400, 200});
    auto* child = Box("Child", &panel->gameObject(), {100, 0}, {100, 50});
    auto* image = child->gameObject().AddComponent<Image>();
    panel->transform().localScale = {2, 2, 1};
    // The child now covers 640..840 across: a point that only the scaled child covers hits it.
    EXPECT_TRUE(image->ContainsScreenPoint({820, 960}));
    EXPECT_FALSE(image->ContainsScreenPoint({630, 960}));
    // The child's centre on the screen is (740, 960); 20 screen units right are 10 of its own.
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*child, {760, 960});
    EXPECT_FLOAT_EQ(local.x, 10);
    EXPECT_FLOAT_EQ(local.y, 0);
}

} // namespace
