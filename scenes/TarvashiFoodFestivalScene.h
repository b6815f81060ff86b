#pragma once

namespace engine {
class Scene;
}

// "TarvashiFoodFestival": a festival run in the Tarvashi kitchen.
void BuildTarvashiFoodFestivalScene(engine::Scene& scene);
