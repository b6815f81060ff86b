#pragma once

namespace engine {
class Scene;
}

// "Kababi": the Kababi stage's scene, loaded on top of the main menu.
void BuildKababiStageScene(engine::Scene& scene);
