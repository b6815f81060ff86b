#pragma once

namespace engine {
class Scene;
}

// "PizzaGameplay": a Pizza level.
void BuildPizzaGameplayScene(engine::Scene& scene);
