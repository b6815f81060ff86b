#pragma once

namespace engine {
class Scene;
}

// "KababiFoodFestival": a festival run in the Kababi kitchen.
void BuildKababiFoodFestivalScene(engine::Scene& scene);
