/*
 * Scrolls by shifting the content's anchored position and stores no scroll position of its own:
 * normalizedPosition is worked out afresh from the two screen rectangles. The setters and OnDrag
 * both compare it before and after the move and raise onValueChanged when it differs. A drag is
 * clamped to the content's edges, while the setters use the position as given.
 */
#include "engine/ScrollRect.h"

#include <algorithm>

#include "engine/RectTransform.h"

namespace engine {
namespace {
// The view's offset into the content, divided by the distance it can travel. A view 100 wide at 0
// over content 300 wide starting at -50 gives 50 / 200 = 0.25. Content no larger than the view has
// no travel, so it gets 0 or 1 instead of a division.
float Normalized(float viewStart, float viewSize, float contentStart, float contentSize) {
    float range = contentSize - viewSize;
    if (range <= 0) {
        return viewStart > contentStart ? 1.0f : 0.0f;
    }
    return (viewStart - contentStart) / range;
}
} // namespace

Rect ScrollRect::ViewRect() const {
    if (viewport) {
        return viewport->screenRect();
    }
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->screenRect() : Rect{};
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) {
        return {};
    }
    Rect v = ViewRect(), c = content->screenRect();
    return {Normalized(v.x, v.width, c.x, c.width), Normalized(v.y, v.height, c.y, c.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (!content) {
        return;
    }
    Vector2 before = normalizedPosition();
    MoveTo(position);
    if (normalizedPosition() != before) {
        onValueChanged.Invoke(normalizedPosition());
    }
}

// The inverse of Normalized: 0.25 with 200 of travel puts the content's start 50 before the
// view's. Content that fits has its travel held at 0, so its start lines up with the view's.
// `content` must be set.
void ScrollRect::MoveTo(Vector2 position) {
    Rect v = ViewRect(), c = content->screenRect();
    float targetX = v.x - position.x * std::max(0.0f, c.width - v.width);
    float targetY = v.y - position.y * std::max(0.0f, c.height - v.height);
    content->anchoredPosition.x += targetX - c.x;
    content->anchoredPosition.y += targetY - c.y;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::Clamp() {
    Vector2 n = normalizedPosition();
    MoveTo({Clamp01(n.x), Clamp01(n.y)});
}

void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!content) {
        return;
    }
    Vector2 before = normalizedPosition();
    if (horizontal) {
        content->anchoredPosition.x += eventData.delta.x;
    }
    if (vertical) {
        content->anchoredPosition.y += eventData.delta.y;
    }
    Clamp();
    if (normalizedPosition() != before) {
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnEndDrag(PointerEventData&) {}

} // namespace engine
