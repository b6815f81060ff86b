#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

// The soup bowls: a cooked pot of ash fills as many bowls as the pot's capacity.
class KababiAshPlates : public engine::Component {
public:
    static constexpr const char* AshPotName = "AshPot";

    void OnAshReady();

    // Set by the scene builder.
    std::vector<engine::Ref<engine::GameObject>> _fullPlates;
};
