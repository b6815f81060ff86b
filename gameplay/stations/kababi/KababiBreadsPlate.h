#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

// The plate beside the furnace: a baked batch puts as many breads on it as the furnace's
// capacity.
class KababiBreadsPlate : public engine::Component {
public:
    static constexpr const char* FurnaceName = "Furnace";

    void OnBreadsReady();

    // Set by the scene builder.
    std::vector<engine::Ref<engine::GameObject>> _breads;

private:
    void Start() override;
};
