#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

// The fried mushrooms: a fried batch fills as many places as the fryer's capacity.
class PizzaFriedMushrooms : public engine::Component {
public:
    static constexpr const char* MushroomFryerName = "MushroomFryer";

    void OnFriedMushroomReady();

    // Set by the scene builder.
    std::vector<engine::Ref<engine::GameObject>> _friedMushrooms;
};
