#pragma once
#include "engine/LayoutGroup.h"

namespace engine {

// Lays the children out in one row or one column, `spacing` apart, in hierarchy order (or
// the reverse). A child keeps its own size unless the group controls that axis, when it
// gets its preferred size; across the line, a controlled child with force-expand fills the
// group. The line as a whole is placed by the child alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void Rebuild() override;
    Vector2 preferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    Vector2 ChildSize(const RectTransform& child, Vector2 inner) const;
    bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace engine
