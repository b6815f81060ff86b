/*
 * Rebuilds a pizza picture from a list of food names: old toppings and names are cleared, then the
 * list is copied to the optional draggable and the matching toppings are shown.
 */
#include "gameplay/stations/pizza/PizzaIngredientsSetter.h"

#include "gameplay/kitchen/StationPatterns.h"

// Points at the member reference itself, so null means a name without a topping, such as the
// bread's, and not an unset object.
const engine::Ref<engine::GameObject>* PizzaIngredientsSetter::Topping(const std::string& food) const {
    if (food == Cheese) return &_cheese;
    if (food == Sauce) return &_sauce;
    if (food == Pepperoni) return &_pepperoni;
    if (food == Mushroom) return &_mushroom;
    if (food == BellPepper) return &_bellPepper;
    if (food == Olive) return &_olive;
    return nullptr;
}

void PizzaIngredientsSetter::Initialize(const std::vector<std::string>& foods) {
    DisableAllFoods();
    // With {"BreadRound", "Cheese"} the draggable receives both names, but only the cheese is
    // switched on.
    for (const auto& food : foods) {
        if (_draggable) {
            _draggable->FoodSet().Foods.push_back(food);
        }
        if (const auto* topping = Topping(food)) {
            StationPatterns::Show(*topping, true);
        }
    }
    StationPatterns::Show(_pizza, true);
}

void PizzaIngredientsSetter::DisableAllFoods() {
    if (_draggable) {
        _draggable->FoodSet().ResetToDefault({});
    }
    for (const auto* topping : {&_cheese, &_sauce, &_pepperoni, &_mushroom, &_bellPepper, &_olive}) {
        StationPatterns::Show(*topping, false);
    }
}

bool PizzaIngredientsSetter::IsActive() const { return _pizza && _pizza->activeInHierarchy(); }
