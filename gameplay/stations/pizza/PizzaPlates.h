#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "gameplay/stations/pizza/PizzaPlate.h"

// The pizza plates: the round and square dough buttons lay a dough on the first free plate.
class PizzaPlates : public engine::Component {
public:
    void OnBreadRoundClick();
    void OnBreadSquareClick();

    // Set by the scene builder.
    std::vector<engine::Ref<PizzaPlate>> _plates;

private:
    PizzaPlate* FreePlate() const;
};
