/*
 * Describes a cupcake to AssemblyZone by its starting foods and its topping rules. Each rule pairs
 * a food name with one of the picture lists below, so a new topping needs a name, a list and a
 * rule.
 */
#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/AssemblyZone.h"

// A baked cupcake on its tray: it takes one fruit and one cream.
class PastryCupcake : public AssemblyZone {
public:
    static constexpr const char* CupcakeMold = "CupcakeMold";
    // The cake starts with the same base food, so the mold's name is what tells the two sets
    // apart.
    static constexpr const char* CakeBase = "CakeBase";
    static constexpr const char* Cherry = "Cherry";
    static constexpr const char* Kiwi = "Kiwi";
    static constexpr const char* Strawberry = "Strawberry";
    static constexpr const char* VanillaWhippedCream = "VanillaWhippedCream";
    static constexpr const char* ChocolateWhippedCream = "ChocolateWhippedCream";

    // Set by the scene builder.
    std::vector<engine::Ref<engine::GameObject>> _cherry;
    std::vector<engine::Ref<engine::GameObject>> _kiwi;
    std::vector<engine::Ref<engine::GameObject>> _strawberry;
    std::vector<engine::Ref<engine::GameObject>> _vanillaWhippedCream;
    std::vector<engine::Ref<engine::GameObject>> _chocolateWhippedCream;

protected:
    // The order matters: a set of CupcakeMold, CakeBase and Cherry is known as a cupcake by its
    // first entry, so the base must not come before the mold.
    std::vector<std::string> DefaultFoods() const override { return {CupcakeMold, CakeBase}; }
    std::vector<Rule> Rules() const override;
};
