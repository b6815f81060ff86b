#pragma once

namespace engine {
class Scene;
}

// "KababiGameplay": a Kababi level.
void BuildKababiGameplayScene(engine::Scene& scene);
