#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

// The sandwich plates: the bread button puts a bread on the first free plate.
class TarvashiPlates : public engine::Component {
public:
    void OnBreadClick();

    // Set by the scene builder: one sandwich object per plate, each a child of its plate.
    std::vector<engine::Ref<engine::GameObject>> _sandwiches;
};
