/*
 * Arranges children in equal cells. Grid turns the child count and inner size into columns and
 * rows; preferredSize measures the resulting block, and Rebuild aligns that block and places each
 * child in its cell. Both use the same Grid result, so measuring and placing agree for the same
 * box.
 */
#include "engine/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"

namespace engine {

void GridLayoutGroup::Grid(int count, float innerWidth, float innerHeight, int& columns, int& rows) const {
    // A count below 1 is raised to 1, which also keeps the divisions below from dividing by zero.
    int fixed = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        // Rounds up so that a partly filled row counts: 7 children in 3 columns give (7 + 2) / 3 =
        // 3 rows.
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = (count + rows - 1) / rows;
    } else if (startAxis == Axis::Horizontal) {
        // n cells have n - 1 gaps, so one extra spacing is added to the width before dividing.
        // With width 320, cells of 100 and spacing 10, 330 / 110 gives 3 columns. The 0.001 keeps
        // a rounding error from losing a column that just fits.
        columns = std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = (count + columns - 1) / columns;
    } else {
        rows = std::max(1, static_cast<int>(std::floor((innerHeight + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
        columns = (count + rows - 1) / rows;
    }
    // Columns never exceed the children, so alignment works on the cells in use: 2 children with
    // room for 5 make a block 2 wide. A fixed row count is not reduced this way.
    columns = std::max(1, std::min(columns, std::max(count, 1)));
    rows = std::max(1, rows);
}

Vector2 GridLayoutGroup::preferredSize() const {
    auto* own = GetComponent<RectTransform>();
    Rect box = own ? own->rect() : Rect{};
    int count = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 1;
    // In flexible mode the answer depends on the current box, so a resize can change it. Without
    // children it is still one cell plus padding.
    Grid(count, box.width - static_cast<float>(padding.left + padding.right),
         box.height - static_cast<float>(padding.top + padding.bottom), columns, rows);
    return {static_cast<float>(columns) * (cellSize.x + spacing.x) - spacing.x + static_cast<float>(padding.left + padding.right),
            static_cast<float>(rows) * (cellSize.y + spacing.y) - spacing.y + static_cast<float>(padding.top + padding.bottom)};
}

void GridLayoutGroup::Rebuild() {
    auto* own = GetComponent<RectTransform>();
    if (!own) {
        return;
    }
    auto children = LayoutChildren();
    int count = static_cast<int>(children.size());
    Rect box = own->rect();
    float innerW = box.width - static_cast<float>(padding.left + padding.right);
    float innerH = box.height - static_cast<float>(padding.top + padding.bottom);
    int columns = 1, rows = 1;
    Grid(count, innerW, innerH, columns, rows);
    float blockW = static_cast<float>(columns) * (cellSize.x + spacing.x) - spacing.x;
    float blockH = static_cast<float>(rows) * (cellSize.y + spacing.y) - spacing.y;
    // The leftover inner space is shared out by the alignment factor; the block excludes the gap
    // after its last column.
    float startX = static_cast<float>(padding.left) + (innerW - blockW) * AlignX();
    float startY = static_cast<float>(padding.top) + (innerH - blockH) * AlignY();
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // Filling by rows, child 4 in 3 columns lands in column 1, row 1; filling by columns swaps
        // the roles of division and remainder.
        int col = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        if (fromRight) {
            // Mirrors the column, so with 3 columns index 0 becomes 2 and a partly filled last row
            // gathers on the right.
            col = columns - 1 - col;
        }
        if (fromBottom) {
            row = rows - 1 - row;
        }
        Place(*children[i], startX + static_cast<float>(col) * (cellSize.x + spacing.x),
              startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    }
}

} // namespace engine
