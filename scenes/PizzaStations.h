#pragma once

namespace engine {
class Scene;
}

// Places and wires the Pizza kitchen in a level scene: the ovens with their sliding
// plates, the pizza plates with their doughs and baked pizzas, the dough buttons, the
// mushroom fryer, the raw toppings, the refillable soda and the trash bin, under the
// scene's "Kitchen/Stations" object.
void AddPizzaStations(engine::Scene& scene);
