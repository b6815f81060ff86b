#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/SortingLayer.h"

namespace engine {

// Sorts every sprite renderer on this object and below it as one unit: the whole group
// sits at the group's layer and order among other renderers, and inside the group its
// renderers sort by their own layer and order. Switching the group's layer moves all
// of them together (a customer's figure from walking to standing).
class SortingGroup : public Component {
public:
    std::string sortingLayerName = SortingLayer::Default;
    int sortingOrder = 0;

    int sortingLayerRank() const { return SortingLayer::Rank(sortingLayerName); }
};

} // namespace engine
