/*
 * Resolves UI boxes from the root down: each box is placed in its parent's already scaled screen
 * box, so rect() and screenRect() recurse through ParentBox until no parent is left.
 */
#include "engine/RectTransform.h"

#include "engine/Application.h"
#include "engine/GameObject.h"

namespace engine {

Rect RectTransform::ParentBox(const GameObject& object) {
    if (GameObject* parent = object.parent()) {
        if (auto* rt = parent->GetComponent<RectTransform>()) {
            return rt->screenRect();
        }
        // A parent without a RectTransform is skipped, so the nearest ancestor that has one
        // supplies the box.
        return ParentBox(*parent);
    }
    return {0, 0, static_cast<float>(Screen::ReferenceWidth), static_cast<float>(Screen::ReferenceHeight)};
}

Rect RectTransform::rect() const {
    Rect parent = ParentBox(gameObject());
    float ax0 = parent.x + anchorMin.x * parent.width;
    float ay0 = parent.y + anchorMin.y * parent.height;
    float ax1 = parent.x + anchorMax.x * parent.width;
    float ay1 = parent.y + anchorMax.y * parent.height;
    float width = (ax1 - ax0) + sizeDelta.x;
    float height = (ay1 - ay0) + sizeDelta.y;
    // With a 1080 wide parent at 0 and default values, refX is 540, and the 100 wide box starts at
    // 540 - 50 = 490.
    float refX = ax0 + (ax1 - ax0) * pivot.x;
    float refY = ay0 + (ay1 - ay0) * pivot.y;
    float pivotX = refX + anchoredPosition.x;
    float pivotY = refY + anchoredPosition.y;
    return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

Rect RectTransform::screenRect() const {
    Rect r = rect();
    Vector3 scale = gameObject().transform().localScale;
    // Scaling keeps the pivot point fixed: x 490 and width 100 at scale 2 become x 440 and width
    // 200.
    float px = r.x + r.width * pivot.x;
    float py = r.y + r.height * pivot.y;
    float w = r.width * scale.x;
    float h = r.height * scale.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

} // namespace engine
