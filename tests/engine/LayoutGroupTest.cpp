/*
 * Places children with the stacking and grid layout groups and compares their boxes on the screen.
 * The group's lower left corner is at the screen's origin and y grows upwards, so a child's screen
 * rect is also its place in the group and its y is the bottom edge. Settings are changed on one
 * live layout and applied either by calling Rebuild or, in the text test, by letting a frame do
 * it.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class LayoutGroupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("LayoutTest", [](Scene&) {});
        SceneManager::LoadSceneNow("LayoutTest");
        group = GameObject::Create("Group");
        auto* rt = group->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = {400, 600};  // screen box (0, 0)-(400, 600)
    }
    // Children are laid out in the order of these calls, since each new one goes last under the
    // group.
    RectTransform* Child(const std::string& name, Vector2 size) {
        auto* go = GameObject::Create(name, group);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        return rt;
    }
    GameObject* group = nullptr;
};

TEST_F(LayoutGroupTest, VerticalStacksWithSpacingPaddingAlignmentAndReverse) {
    struct Case {
        TextAnchor alignment;
        bool reverse;
        Rect firstChild;  // screen rects
        Rect secondChild;
    };
    // UpperLeft: A's bottom is 600 - 10 - 100 = 490, and B's is 490 - 20 - 50 = 420. MiddleCenter:
    // 590 - 170 leaves 420, half of it below, so B is at 210 and A at 210 + 50 + 20 = 280.
    // Reversed, B goes on top at 600 - 10 - 50 = 540 and A at 540 - 20 - 100 = 420. UpperRight:
    // A's x is 400 - 5 - 100 = 295.
    const Case cases[] = {
        // 600 tall, top padding 10: first at the top, 20 apart.
        {TextAnchor::UpperLeft, false, {5, 490, 100, 100}, {5, 420, 50, 50}},
        {TextAnchor::UpperRight, false, {295, 490, 100, 100}, {345, 420, 50, 50}},
        // Content 170 tall centred in 590 of inner height.
        {TextAnchor::MiddleCenter, false, {150, 280, 100, 100}, {175, 210, 50, 50}},
        {TextAnchor::UpperLeft, true, {5, 420, 100, 100}, {5, 540, 50, 50}},
    };
    auto* layout = group->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 20;
    layout->padding = {5, 5, 10, 0};
    auto* a = Child("A", {100, 100});
    auto* b = Child("B", {50, 50});
    // The same children are reused for each row, so Rebuild must give a result that doesn't depend
    // on where they were before.
    for (const auto& c : cases) {
        layout->childAlignment = c.alignment;
        layout->reverseArrangement = c.reverse;
        layout->Rebuild();
        Rect ra = a->screenRect(), rb = b->screenRect();
        EXPECT_FLOAT_EQ(ra.x, c.firstChild.x) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(ra.y, c.firstChild.y) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(rb.x, c.secondChild.x) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(rb.y, c.secondChild.y) << static_cast<int>(c.alignment);
    }
    // The padding counts towards the preferred size, and two children have one gap. The group's
    // actual height of 600 plays no part.
    EXPECT_FLOAT_EQ(layout->preferredSize().y, 10 + 100 + 20 + 50);
}

TEST_F(LayoutGroupTest, ControlledHeightFollowsAGrowingText) {
    auto* layout = group->AddComponent<VerticalLayoutGroup>();
    // The title's height now comes from its text, so the 10 it was made with is replaced.
    layout->childControlHeight = true;
    auto* title = Child("Title", {400, 10});
    auto* text = title->gameObject().AddComponent<Text>();
    text->fontSize = 40;
    text->text = "one";
    auto* below = Child("Below", {400, 100});
    layout->Rebuild();
    float oneLine = title->screenRect().height;
    text->text = "one\ntwo";
    driver.Step();  // the layout is rebuilt after the frame's updates
    EXPECT_FLOAT_EQ(title->screenRect().height, 2 * oneLine);
    // Adding y and height gives the top edge, so the check holds whatever height the layout gives
    // the lower child.
    EXPECT_FLOAT_EQ(below->screenRect().y + below->screenRect().height, 600 - 2 * oneLine);
}

TEST_F(LayoutGroupTest, GridFillsRowsFromItsStartCorner) {
    auto* grid = group->AddComponent<GridLayoutGroup>();
    // The cell size sets the spacing of items: they are made 10x10, yet the fourth starts at 3 *
    // 100 = 300.
    grid->cellSize = {100, 100};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Four columns of 100 fill the width of 400 exactly, so alignment has no room to shift a row
    // sideways. The fifth item opens the second row.
    grid->constraintCount = 4;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(Child("Item" + std::to_string(i), {10, 10}));
    }
    grid->Rebuild();
    EXPECT_FLOAT_EQ(items[0]->screenRect().x, 0);
    EXPECT_FLOAT_EQ(items[0]->screenRect().y, 500);
    EXPECT_FLOAT_EQ(items[3]->screenRect().x, 300);
    EXPECT_FLOAT_EQ(items[4]->screenRect().y, 400);  // second row
    // Rows now fill from the right: the first column is at x = 300, and item 4, first in its row,
    // is right below item 0.
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->Rebuild();
    EXPECT_FLOAT_EQ(items[0]->screenRect().x, 300);
    EXPECT_FLOAT_EQ(items[4]->screenRect().x, 300);
}

} // namespace
