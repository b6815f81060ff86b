/*
 * Answers where and how strongly a graphic shows by looking up its canvas, rectangle, groups and
 * masks on each call.
 */
#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"

namespace engine {

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::AlphaOf(gameObject()); }

bool Graphic::ContainsScreenPoint(Vector2 screenPoint) const {
    auto* rt = rectTransform();
    // A graphic without a RectTransform is never hit; masks are consulted only for points inside
    // the rectangle.
    if (!rt || !rt->screenRect().Contains(screenPoint)) {
        return false;
    }
    return RectMask2D::PassesMasks(gameObject(), screenPoint);
}

} // namespace engine
