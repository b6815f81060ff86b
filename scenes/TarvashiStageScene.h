#pragma once

namespace engine {
class Scene;
}

// "Tarvashi": the Tarvashi stage's scene, loaded on top of the main menu.
void BuildTarvashiStageScene(engine::Scene& scene);
