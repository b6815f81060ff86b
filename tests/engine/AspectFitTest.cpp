/*
 * Gives a 100x50 box inside a 400x200 parent one aspect mode and ratio at a time, runs a frame,
 * and compares the size the box ends up with. Each row builds a fresh child and destroys it before
 * the next, so no row starts from a size that an earlier one left behind.
 */
#include <gtest/gtest.h>

#include "engine/AspectFit.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;
using Mode = AspectFit::AspectMode;

class AspectFitTest : public testsupport::EngineTest {};

TEST_F(AspectFitTest, EachModeKeepsTheBoxAtTheRatio) {
    SceneManager::RegisterScene("Fitting", [](Scene&) {});
    SceneManager::LoadSceneNow("Fitting");
    auto* parent = GameObject::Create("Parent");
    // The parent's own ratio is 2, so the tested ratios 1 and 4 fall on either side of it and make
    // a different side the limiting one.
    parent->AddComponent<RectTransform>()->sizeDelta = {400, 200};
    struct Case {
        Mode mode;
        float ratio;
        Vector2 size;  // the box after a frame
    };
    // FitInParent takes the largest box that stays inside: at ratio 4 the full width 400 gives
    // height 100. EnvelopeParent takes the smallest that covers: at ratio 4 the full height 200
    // gives width 800.
    const Case cases[] = {
        {Mode::None, 2, {100, 50}},
        {Mode::WidthControlsHeight, 2, {100, 50}},
        {Mode::WidthControlsHeight, 0.5f, {100, 200}},
        {Mode::HeightControlsWidth, 4, {200, 50}},
        {Mode::FitInParent, 1, {200, 200}},
        {Mode::FitInParent, 4, {400, 100}},
        {Mode::EnvelopeParent, 1, {400, 400}},
        {Mode::EnvelopeParent, 4, {800, 200}},
        {Mode::WidthControlsHeight, 0, {100, 50}},  // no ratio: left alone
    };
    for (const auto& c : cases) {
        auto* go = GameObject::Create("Fitted", parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = {100, 50};
        auto* fitter = go->AddComponent<AspectFit>();
        fitter->aspectMode = c.mode;
        fitter->aspectRatio = c.ratio;
        driver.Step();
        Rect box = rt->rect();
        EXPECT_FLOAT_EQ(box.width, c.size.x) << static_cast<int>(c.mode) << " " << c.ratio;
        EXPECT_FLOAT_EQ(box.height, c.size.y) << static_cast<int>(c.mode) << " " << c.ratio;
        Destroy(go);
        // Destruction waits for the end of a frame, so this second step is what removes the child.
        driver.Step();
    }
}

} // namespace
