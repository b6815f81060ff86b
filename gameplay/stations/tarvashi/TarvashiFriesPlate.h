#pragma once
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/AssemblyZone.h"

// A plate of fries that takes ketchup and white sauce, each once.
class TarvashiFriesPlate : public AssemblyZone {
public:
    static constexpr const char* Fries = "Fries";
    static constexpr const char* Ketchup = "Ketchup";
    static constexpr const char* WhiteSauce = "WhiteSauce";

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _ketchup;
    engine::Ref<engine::GameObject> _whiteSauce;

protected:
    std::vector<std::string> DefaultFoods() const override { return {Fries}; }
    std::vector<Rule> Rules() const override;
};
