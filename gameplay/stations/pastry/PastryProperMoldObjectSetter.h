#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

// Shows the look of a mold that fits its upgrade level.
class PastryProperMoldObjectSetter : public engine::Component {
public:
    // Set by the scene builder.
    std::string _moldType;  // the mold's equipment name
    std::vector<engine::Ref<engine::GameObject>> _objectsPerLevel;

private:
    void Start() override;
};
