#pragma once
#include "engine/LayoutGroup.h"

namespace engine {

// Lays the children out in cells of `cellSize`, `spacing` apart, filling rows (or
// columns) from `startCorner`; the block of cells is placed by the child alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Rebuild() override;
    Vector2 preferredSize() const override;

private:
    // Columns and rows for `count` children in an inner width of `innerWidth`.
    void Grid(int count, float innerWidth, float innerHeight, int& columns, int& rows) const;
};

} // namespace engine
