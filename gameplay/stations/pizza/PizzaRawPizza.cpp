/*
 * Ties each topping name to its picture on the raw dough. The names are the constants
 * PizzaIngredientsSetter looks up, so the same toppings can be shown on the baked pizza.
 */
#include "gameplay/stations/pizza/PizzaRawPizza.h"

#include "gameplay/stations/pizza/PizzaIngredientsSetter.h"

std::vector<AssemblyZone::Rule> PizzaRawPizza::Rules() const {
    using Names = PizzaIngredientsSetter;
    return {{Names::Cheese, {Names::Cheese}, {_cheese}},
            {Names::Sauce, {Names::Sauce}, {_sauce}},
            {Names::Pepperoni, {Names::Pepperoni}, {_pepperoni}},
            {Names::Mushroom, {Names::Mushroom}, {_mushroom}},
            {Names::BellPepper, {Names::BellPepper}, {_bellPepper}},
            {Names::Olive, {Names::Olive}, {_olive}}};
}
