#pragma once

namespace engine {
class Scene;
}

// "Pastry": the Pastry stage's scene, loaded on top of the main menu.
void BuildPastryStageScene(engine::Scene& scene);
