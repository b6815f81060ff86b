/*
 * Describes a sandwich that starts as bread and grows by the rules it hands to its base class. The
 * names serve as keys in those rules, and the objects are the pictures that go with them.
 */
#pragma once
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/AssemblyZone.h"

// A sandwich put together on its plate: vegetables each once, one sauce and one filling.
class TarvashiSandwich : public AssemblyZone {
public:
    static constexpr const char* Bread = "Bread";
    static constexpr const char* Lettuce = "Lettuce";
    static constexpr const char* Tomato = "Tomato";
    static constexpr const char* Pickles = "Pickles";
    // Ketchup and white sauce form one group in Rules, so a sandwich gets one or the other.
    static constexpr const char* Ketchup = "Ketchup";
    static constexpr const char* WhiteSauce = "WhiteSauce";
    // Tarvash, hot dog and burger likewise share a group, and only one fits.
    static constexpr const char* Tarvash = "Tarvash";
    static constexpr const char* HotDog = "HotDog";
    static constexpr const char* Burger = "Burger";

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _lettuce;
    engine::Ref<engine::GameObject> _tomato;
    engine::Ref<engine::GameObject> _pickles;
    engine::Ref<engine::GameObject> _tarvash;
    engine::Ref<engine::GameObject> _hotDog;
    engine::Ref<engine::GameObject> _burger;
    // Shared by the three fillings: each of their rules lists it beside the filling's own picture.
    engine::Ref<engine::GameObject> _smoke;
    engine::Ref<engine::GameObject> _ketchup;
    engine::Ref<engine::GameObject> _whiteSauce;

protected:
    std::vector<std::string> DefaultFoods() const override { return {Bread}; }
    std::vector<Rule> Rules() const override;
};
