#pragma once

namespace engine {
class Scene;
}

// "PastryFoodFestival": a festival run in the Pastry kitchen.
void BuildPastryFoodFestivalScene(engine::Scene& scene);
