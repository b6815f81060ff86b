#pragma once

namespace engine {
class Scene;
}

// "Pizza": the Pizza stage's scene, loaded on top of the main menu.
void BuildPizzaStageScene(engine::Scene& scene);
