#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

// A rice picture with the garnish of the rice's upgrade level.
class KababiRice : public engine::Component {
public:
    // Set by the scene builder.
    engine::Ref<engine::GameObject> _riceLevel2Extra;
    engine::Ref<engine::GameObject> _riceLevel3Extra;

private:
    void Start() override;
};
