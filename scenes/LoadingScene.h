#pragma once
#include "Models/Market.h"

namespace engine {
class Scene;
}

// The store the start-up scene's manager is made for (the build's `--market`).
struct LoadingSceneOptions {
    static inline Pelmora::Models::Market market = Pelmora::Models::Market::CafeBazaar;
};

void BuildLoadingScene(engine::Scene& scene);
