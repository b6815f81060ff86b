#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/AssemblyZone.h"

// A dough on its plate that takes each topping once before it goes into the oven.
class PizzaRawPizza : public AssemblyZone {
public:
    // Set by the scene builder.
    std::string _breadType;  // "BreadRound" or "BreadSquare"
    engine::Ref<engine::GameObject> _cheese;
    engine::Ref<engine::GameObject> _sauce;
    engine::Ref<engine::GameObject> _pepperoni;
    engine::Ref<engine::GameObject> _mushroom;
    engine::Ref<engine::GameObject> _bellPepper;
    engine::Ref<engine::GameObject> _olive;

protected:
    std::vector<std::string> DefaultFoods() const override { return {_breadType}; }
    std::vector<Rule> Rules() const override;
};
