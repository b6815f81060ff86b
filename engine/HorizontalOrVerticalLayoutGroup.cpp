/*
 * Measures and places children along one axis, with a flag choosing row or column. ChildSize
 * decides each child's size for both preferredSize and Rebuild; Rebuild then needs the total
 * length before it can align the line and advance a cursor from child to child.
 */
#include "engine/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, Vector2 inner) const {
    Vector2 preferred = PreferredSizeOf(child);
    Rect own = child.rect();
    Vector2 size{own.width, own.height};
    if (childControlWidth) {
        // Force-expand counts only across the line: a column can stretch its children to the inner
        // width, while a row gives them their preferred width.
        size.x = (!_vertical || !childForceExpandWidth) ? preferred.x : inner.x;
    }
    if (childControlHeight) {
        size.y = (_vertical || !childForceExpandHeight) ? preferred.y : inner.y;
    }
    return size;
}

Vector2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
    auto children = LayoutChildren();
    float along = 0, across = 0;
    for (auto* child : children) {
        // With a zero inner size, a child stretched across the line adds nothing to that
        // dimension, so it does not enlarge the group's preferred size.
        Vector2 s = ChildSize(*child, {0, 0});
        along += _vertical ? s.y : s.x;
        across = std::max(across, _vertical ? s.x : s.y);
    }
    // The check matters because size() is unsigned and 0 - 1 would wrap to a huge number of gaps.
    if (!children.empty()) {
        along += spacing * static_cast<float>(children.size() - 1);
    }
    float padX = static_cast<float>(padding.left + padding.right);
    float padY = static_cast<float>(padding.top + padding.bottom);
    return _vertical ? Vector2{across + padX, along + padY} : Vector2{along + padX, across + padY};
}

void HorizontalOrVerticalLayoutGroup::Rebuild() {
    auto* own = GetComponent<RectTransform>();
    if (!own) {
        return;
    }
    auto children = LayoutChildren();
    if (reverseArrangement) {
        // Reverses the placing order only; the line is still aligned as a whole.
        std::reverse(children.begin(), children.end());
    }
    Rect box = own->rect();
    Vector2 inner{box.width - static_cast<float>(padding.left + padding.right),
                  box.height - static_cast<float>(padding.top + padding.bottom)};
    std::vector<Vector2> sizes;
    float total = 0;
    for (auto* child : children) {
        sizes.push_back(ChildSize(*child, inner));
        total += _vertical ? sizes.back().y : sizes.back().x;
    }
    if (!children.empty()) {
        total += spacing * static_cast<float>(children.size() - 1);
    }
    float available = _vertical ? inner.y : inner.x;
    float align = _vertical ? AlignY() : AlignX();
    // With 300 available, a total of 200 and a factor of 0.5, the line starts 50 in. A line that
    // is too long starts at the padding and runs over the far end.
    float cursor = std::max(0.0f, available - total) * align;
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 s = sizes[i];
        if (_vertical) {
            // Across the line each child is aligned by its own size, so children of different
            // widths can start at different positions.
            float x = static_cast<float>(padding.left) + (inner.x - s.x) * AlignX();
            Place(*children[i], x, static_cast<float>(padding.top) + cursor, s);
            cursor += s.y + spacing;
        } else {
            float y = static_cast<float>(padding.top) + (inner.y - s.y) * AlignY();
            Place(*children[i], static_cast<float>(padding.left) + cursor, y, s);
            cursor += s.x + spacing;
        }
    }
}

} // namespace engine
