#pragma once

namespace engine {
class Scene;
}

// "PastryGameplay": a Pastry level.
void BuildPastryGameplayScene(engine::Scene& scene);
