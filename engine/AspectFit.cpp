/*
 * Resizes a box to a width-to-height ratio by rewriting its RectTransform, either from one of its
 * own sides or from the parent's box.
 */
#include "engine/AspectFit.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

void AspectFit::Apply() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    // `!(aspectRatio > 0)` also catches NaN, which `<= 0` would let through.
    if (!rt || aspectMode == AspectMode::None || !(aspectRatio > 0) || !std::isfinite(aspectRatio)) {
        return;
    }
    const Rect box = rt->rect();
    switch (aspectMode) {
    case AspectMode::WidthControlsHeight: {
        float height = box.width / aspectRatio;
        rt->sizeDelta.y += height - box.height;
        break;
    }
    case AspectMode::HeightControlsWidth: {
        float width = box.height * aspectRatio;
        rt->sizeDelta.x += width - box.width;
        break;
    }
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        const Rect parent = RectTransform::ParentBox(gameObject());
        if (!(parent.width > 0) || !(parent.height > 0)) {
            return;
        }
        // For a 1080x1920 parent and ratio 1 the first comparison is false, so fitting takes the
        // width (1080x1080) and enveloping the height (1920x1920).
        const bool widthBound = (parent.width / parent.height > aspectRatio) == (aspectMode == AspectMode::EnvelopeParent);
        Vector2 size = widthBound ? Vector2{parent.width, parent.width / aspectRatio}
                                  : Vector2{parent.height * aspectRatio, parent.height};
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->anchoredPosition = {0, 0};
        // The anchors span the parent, so this is the difference from it: (0, -840) in the fitting
        // case above.
        rt->sizeDelta = {size.x - parent.width, size.y - parent.height};
        break;
    }
    case AspectMode::None: break;
    }
}

} // namespace engine
