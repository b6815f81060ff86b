/*
 * Lays boxes out from the outside in. Place asks PlaceParent for the nearest ancestor placement,
 * which recurses up to the reference screen, then applies this box's anchors, size and scale.
 * Nothing is cached, so every query walks the ancestors again and sees the current field values.
 */
#include "engine/RectTransform.h"

#include "engine/Application.h"
#include "engine/GameObject.h"

namespace engine {

// Ancestors without a RectTransform are skipped, so their localScale has no part in the result.
RectTransform::Placement RectTransform::PlaceParent(const GameObject& object) {
    for (GameObject* parent = object.parent(); parent; parent = parent->parent()) {
        if (auto* rt = parent->GetComponent<RectTransform>()) {
            return rt->Place();
        }
    }
    Placement screen;
    screen.rect = {0, 0, static_cast<float>(Screen::ReferenceWidth), static_cast<float>(Screen::ReferenceHeight)};
    return screen;
}

RectTransform::Placement RectTransform::Place() const {
    // The parent's placement gives the box this one is laid out against and the map of
    // that layout space to the screen; this box's scale about its pivot then applies to
    // this box and all it holds.
    Placement parent = PlaceParent(gameObject());
    const Rect& box = parent.rect;
    float ax0 = box.x + anchorMin.x * box.width;
    float ay0 = box.y + anchorMin.y * box.height;
    float ax1 = box.x + anchorMax.x * box.width;
    float ay1 = box.y + anchorMax.y * box.height;
    // Across a 1080 wide parent, anchors 0 and 1 with a sizeDelta of -40 give 1040. Equal anchors
    // span nothing, so sizeDelta is then the size itself.
    float width = (ax1 - ax0) + sizeDelta.x;
    float height = (ay1 - ay0) + sizeDelta.y;
    float pivotX = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float pivotY = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    Vector3 own = gameObject().transform().localScale;
    Placement placed;
    placed.rect = {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
    placed.scale = {parent.scale.x * own.x, parent.scale.y * own.y};
    // Keeps the pivot at the same screen point as under the parent's map. With an unscaled parent,
    // pivotX 540 and own scale 2, the offset is 540 - 1080 = -540, and -540 + 2 * 540 is 540
    // again.
    placed.offset = {parent.offset.x + parent.scale.x * pivotX - placed.scale.x * pivotX,
                     parent.offset.y + parent.scale.y * pivotY - placed.scale.y * pivotY};
    return placed;
}

Rect RectTransform::ParentBox(const GameObject& object) { return PlaceParent(object).rect; }

Rect RectTransform::rect() const { return Place().rect; }

Rect RectTransform::screenRect() const {
    Placement placed = Place();
    const Rect& r = placed.rect;
    return {placed.offset.x + placed.scale.x * r.x, placed.offset.y + placed.scale.y * r.y, r.width * placed.scale.x,
            r.height * placed.scale.y};
}

Vector2 RectTransform::screenScale() const { return Place().scale; }

} // namespace engine
