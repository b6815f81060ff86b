#pragma once
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/DropZone.h"
#include "gameplay/stations/pizza/PizzaIngredientsSetter.h"

// A plate on which a dough is laid, and which takes a baked pizza for serving. It takes
// nothing while it holds something.
class PizzaPlate : public DropZone {
public:
    static constexpr const char* BreadRound = "BreadRound";
    static constexpr const char* BreadSquare = "BreadSquare";

    void EnableBreadRound();
    void EnableBreadSquare();
    bool CanFoodSetBeDroppedHere(const ::FoodSet& foodSet) const override;
    void OnDrop(const ::FoodSet& foodSet) override;
    bool IsOccupied() const;

    // Some entry, open or closed, whose first name is among the set's names and whose
    // state is the set's.
    static bool MatchesFirstName(const std::vector<DroppableFoodSet>& entries, const ::FoodSet& foodSet);

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _breadRound;
    engine::Ref<engine::GameObject> _breadSquare;
    engine::Ref<PizzaIngredientsSetter> _cookedBreadRound;
    engine::Ref<PizzaIngredientsSetter> _cookedBreadSquare;
};
