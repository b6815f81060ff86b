/*
 * Lays out the active children as a centred grid, again on every LateUpdate, writing only local x
 * and y so that z is kept.
 */
#include "engine/WorldGridLayout.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

void WorldGridLayout::Arrange() {
    std::vector<Transform*> shown;
    for (const auto& child : gameObject().children()) {
        if (child && child->activeSelf()) {
            shown.push_back(&child->transform());
        }
    }
    const int perRow = std::max(columns, 1);
    const int count = static_cast<int>(shown.size());
    // Rounds up. Five children in 3 columns give 7 / 3 = 2 rows; with unit cells the first row has
    // x -1, 0, 1 at y 0.5, the second x -0.5, 0.5 at y -0.5.
    const int rows = (count + perRow - 1) / perRow;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const float x = (static_cast<float>(i % perRow) - static_cast<float>(inRow - 1) / 2) * cellSize.x;
        const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * cellSize.y;
        shown[static_cast<size_t>(i)]->localPosition.x = x;
        shown[static_cast<size_t>(i)]->localPosition.y = y;
    }
}

} // namespace engine
