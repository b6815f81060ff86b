#pragma once

namespace engine {
class Scene;
}

// "KababiGameplay": a Kababi level.
void BuildKababiGameplayScene(engine::Scene& scene);
// "TarvashiGameplay", "PastryGameplay" and "PizzaGameplay" until their kitchens are built:
// the shared level objects and the customer row.
void BuildTarvashiGameplayScene(engine::Scene& scene);
void BuildPastryGameplayScene(engine::Scene& scene);
void BuildPizzaGameplayScene(engine::Scene& scene);
