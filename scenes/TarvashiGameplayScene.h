#pragma once

namespace engine {
class Scene;
}

// "TarvashiGameplay": a Tarvashi level.
void BuildTarvashiGameplayScene(engine::Scene& scene);
