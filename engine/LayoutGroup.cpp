/*
 * Shared helpers for layout groups: collect the active children, ask each for its size, and set
 * its rectangle relative to the group's upper-left corner.
 */
#include "engine/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace engine {

Vector2 LayoutGroup::PreferredSizeOf(const RectTransform& child) {
    // A nested group takes precedence over a text on the same object; a disabled one of either is
    // passed over.
    if (auto* group = child.GetComponent<LayoutGroup>(); group && group->enabled()) {
        return group->preferredSize();
    }
    if (auto* text = child.GetComponent<Text>(); text && text->enabled()) {
        Vector2 size = text->preferredSize();
        // A wrapping text keeps the width it was given and grows downwards.
        if (text->wordWrapping) {
            size.x = child.rect().width;
        }
        return size;
    }
    Rect r = child.rect();
    return {r.width, r.height};
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& child : gameObject().children()) {
        if (!child->activeSelf()) {
            continue;
        }
        if (auto* rt = child->GetComponent<RectTransform>()) {
            out.push_back(rt);
        }
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vector2 size) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // y counts downwards here while anchored positions grow upwards, hence the minus. Position
    // (10, 20), size 100 by 40 and a centred pivot give (60, -40).
    child.anchoredPosition = {x + size.x * child.pivot.x, -(y + size.y * (1 - child.pivot.y))};
}

// The enum runs row by row, three to a row: MiddleRight is 5, so 5 % 3 gives 1 across and 5 / 3
// gives 0.5 down.
float LayoutGroup::AlignX() const { return static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f; }
float LayoutGroup::AlignY() const { return static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f; }

} // namespace engine
