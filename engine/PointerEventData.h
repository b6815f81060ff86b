#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Raycaster;

// One hit of a pointer raycast, nearest (top-most) first in a result list.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Raycaster* module = nullptr;
    float distance = 0;
    int sortingOrder = 0;
    Vector2 screenPosition{};
    Vector3 worldPosition{};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// What a pointer handler is told. Positions are in the 1080x1920 reference space.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    // The object that took the press (nearest handler of down or click), and the one
    // under the pointer at the press.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    // The object that handles dragging for this press, chosen at the press.
    Ref<GameObject> pointerDrag;
    // The object under the pointer now.
    Ref<GameObject> pointerEnter;
    // pointerEnter and the parents that received an enter, innermost first.
    std::vector<Ref<GameObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    bool pressed = false;
    int clickCount = 0;
};

} // namespace engine
