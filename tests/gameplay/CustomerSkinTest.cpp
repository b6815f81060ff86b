/*
 * Checks the parts of a customer's figure that change over time or on command: the walk, the mood
 * face, the clothes colour and the blinking eyes. Time moves only through the frame driver, at
 * 0.05 s a step, so 20 steps make a second. The walk reports its end through a callback, whereas
 * the clothes and eyes react to being switched on and off. Tests for those two therefore set the
 * fields first and switch the component or its object afterwards.
 */
#include <gtest/gtest.h>

#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tweens.h"
#include "gameplay/customers/CustomerClothesColorRandomizer.h"
#include "gameplay/customers/CustomerEyesBlinkController.h"
#include "gameplay/customers/CustomerSkin.h"
#include "tests/gameplay/KitchenTest.h"

namespace {

using namespace engine;

class CustomerSkinTest : public kitchentest::KitchenTest {};

TEST_F(CustomerSkinTest, AWalkEndsStandingAtItsEndWithTheBobSettledAndCallsBackOnce) {
    CustomerSkin* skin = MakeSkin(CustomerSkinType::FatBoy);
    skin->gameObject().SetActive(false);
    int arrivals = 0;
    // Walks x from 8 to 0 in 2 s. The call also switches the figure on and moves it to the layer
    // for moving customers, both before any step has run.
    skin->PlayAnimation(8, 0, 2, [&arrivals] { ++arrivals; });
    EXPECT_TRUE(skin->IsActive());
    EXPECT_EQ(skin->_sortingGroup->sortingLayerName, SortingLayer::CustomerMoving);

    driver.Step(20);  // 1 s: half way, bobbing
    EXPECT_NEAR(skin->transform().localPosition.x, 4, 0.05f);
    EXPECT_LT(skin->transform().localPosition.y, 0);
    EXPECT_EQ(arrivals, 0);

    // This brings the walk to 41 steps, or 2.05 s, just past its end. The callback has run by now,
    // but the vertical bob may still be settling.
    driver.Step(21);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(skin->transform().localPosition.x, 0);
    EXPECT_EQ(skin->_sortingGroup->sortingLayerName, SortingLayer::CustomerStill);

    driver.Step(8);  // at most 0.4 s to rise back
    EXPECT_FLOAT_EQ(skin->transform().localPosition.y, 0);
    driver.Step(20);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(Tweens::IsTweening(&skin->gameObject()));
}

// A walk cut short must not report an arrival, or its caller would act on a customer who never got
// there.
TEST_F(CustomerSkinTest, ANewWalkReplacesTheRunningOneWithoutItsCallback) {
    CustomerSkin* skin = MakeSkin(CustomerSkinType::Lady);
    int firstArrivals = 0, secondArrivals = 0;
    skin->PlayAnimation(8, 0, 1, [&] { ++firstArrivals; });
    driver.Step(5);
    skin->PlayAnimation(0, -8, 1, [&] { ++secondArrivals; });
    // The new walk puts the figure at its own start at once, wherever the old one had brought it.
    EXPECT_FLOAT_EQ(skin->transform().localPosition.x, 0);
    driver.Step(30);
    EXPECT_EQ(firstArrivals, 0);
    EXPECT_EQ(secondArrivals, 1);
    EXPECT_FLOAT_EQ(skin->transform().localPosition.x, -8);
}

TEST_F(CustomerSkinTest, MoodsShowTheirFaces) {
    CustomerSkin* skin = MakeSkin(CustomerSkinType::Ruriz);
    const std::pair<CustomerMood, const char*> moods[] = {
        {CustomerMood::Angry, "Angry"}, {CustomerMood::Happy, "Happy"}, {CustomerMood::Sad, "Sad"}, {CustomerMood::Normal, "Normal"}};
    for (auto& [mood, face] : moods) {
        skin->SetMood(mood);
        EXPECT_EQ(skin->_moodSpriteRenderer->sprite, face);
    }
    skin->Disable();
    EXPECT_FALSE(skin->IsActive());
}

TEST_F(CustomerSkinTest, ClothesTakeTheFirstColourFirstThenTheShuffledListInTurn) {
    const std::vector<Color> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    GameObject* shirt = GameObject::Create("Shirt");
    // The object stays off while the fields are filled in, because the colour is applied as it is
    // switched on and needs the renderer and the list by then.
    shirt->SetActive(false);
    auto* renderer = shirt->AddComponent<SpriteRenderer>();
    auto* clothes = shirt->AddComponent<CustomerClothesColorRandomizer>();
    clothes->_spriteRenderer = renderer;
    clothes->_colors = colours;

    shirt->SetActive(true);
    // No step has run yet, so the list is still in its given order.
    EXPECT_EQ(renderer->color, colours[0]);
    driver.Step(1);  // starts: the list is shuffled
    const std::vector<Color> shuffled = clothes->_colors;
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), colours.begin()));
    // The first colour used up index 0, so the next ones are 1 and 2, and then the index wraps to
    // 0.
    for (int index : {1, 2, 0, 1}) {
        shirt->SetActive(false);
        shirt->SetActive(true);
        EXPECT_EQ(renderer->color, shuffled[static_cast<size_t>(index)]);
    }
}

TEST_F(CustomerSkinTest, EyesBlinkHalfThenClosedWithinTenSecondsAndStopWhenSwitchedOff) {
    GameObject* face = GameObject::Create("Eyes");
    auto* eyes = face->AddComponent<CustomerEyesBlinkController>();
    eyes->_halfOpenEyes = GameObject::Create("HalfOpen", face);
    eyes->_closedEyes = GameObject::Create("Closed", face);
    // Switching off and on again makes the component start over now that both eye objects are set.
    eyes->SetEnabled(false);
    eyes->SetEnabled(true);
    EXPECT_FALSE(eyes->_halfOpenEyes->activeSelf());
    EXPECT_FALSE(eyes->_closedEyes->activeSelf());
    bool sawHalf = false, sawClosed = false;
    // 210 frames are 10.5 s, a little over the ten seconds allowed. The loop ends at the first
    // closed frame, and the two pictures never show together, so a half-open sighting must have
    // come earlier.
    for (int frame = 0; frame < 210 && !sawClosed; ++frame) {
        driver.Step(1);
        sawHalf = sawHalf || eyes->_halfOpenEyes->activeSelf();
        sawClosed = eyes->_closedEyes->activeSelf();
        EXPECT_FALSE(eyes->_halfOpenEyes->activeSelf() && eyes->_closedEyes->activeSelf());
    }
    EXPECT_TRUE(sawHalf);
    ASSERT_TRUE(sawClosed);
    driver.Step(4);  // 0.15 s closed
    EXPECT_FALSE(eyes->_closedEyes->activeSelf());

    eyes->SetEnabled(false);
    // 220 frames are 11 s, longer than the longest wait, so a blink still pending would show up
    // here.
    for (int frame = 0; frame < 220; ++frame) {
        driver.Step(1);
        ASSERT_FALSE(eyes->_halfOpenEyes->activeSelf());
    }
}

} // namespace
