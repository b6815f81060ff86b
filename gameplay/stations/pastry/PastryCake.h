/*
 * Describes a cake to AssemblyZone through two overrides: the foods it holds from the start and
 * one rule for each topping, which ties a food name to its picture objects. The rules are built
 * anew from the picture lists on each call.
 */
#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/AssemblyZone.h"

// A baked cake on its tray: it takes any number of different fruits and one cream.
class PastryCake : public AssemblyZone {
public:
    // PastryOven declares the same text and compares it with a set's first food, so the two must
    // change together.
    static constexpr const char* CakeMold = "CakeMold";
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
    // The mold stands first because the oven and the tray tell a cake from a cupcake by the first
    // food alone.
    std::vector<std::string> DefaultFoods() const override { return {CakeMold, CakeBase}; }
    std::vector<Rule> Rules() const override;
};
