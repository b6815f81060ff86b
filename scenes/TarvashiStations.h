#pragma once

namespace engine {
class Scene;
}

// Places and wires the Tarvashi kitchen in a level scene: deep fryers and frying pans with
// their buttons, the food warmer, the sandwich and fries plates, the raw stores, the
// refillable drink and the trash bin, under the scene's "Kitchen/Stations" object.
void AddTarvashiStations(engine::Scene& scene);
