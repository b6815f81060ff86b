#pragma once

namespace engine {
class Scene;
}

// "PizzaFoodFestival": a festival run in the Pizza kitchen.
void BuildPizzaFoodFestivalScene(engine::Scene& scene);
