#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/Draggable.h"

// A pizza picture with its toppings (raw, baked or burnt, in the oven or on a plate);
// with a draggable it also carries the pizza's names.
class PizzaIngredientsSetter : public engine::Component {
public:
    static constexpr const char* Cheese = "Cheese";
    static constexpr const char* Sauce = "Sauce";
    static constexpr const char* Pepperoni = "Pepperoni";
    static constexpr const char* Mushroom = "Mushroom";
    static constexpr const char* BellPepper = "BellPepper";
    static constexpr const char* Olive = "Olive";

    void Initialize(const std::vector<std::string>& foods);
    void DisableAllFoods();
    bool IsActive() const;

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _pizza;
    engine::Ref<Draggable> _draggable;  // optional
    engine::Ref<engine::GameObject> _cheese;
    engine::Ref<engine::GameObject> _sauce;
    engine::Ref<engine::GameObject> _pepperoni;
    engine::Ref<engine::GameObject> _mushroom;
    engine::Ref<engine::GameObject> _bellPepper;
    engine::Ref<engine::GameObject> _olive;

private:
    const engine::Ref<engine::GameObject>* Topping(const std::string& food) const;
};
