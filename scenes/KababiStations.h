#pragma once

namespace engine {
class Scene;
}

// Places and wires the Kababi kitchen in a level scene: braziers and their buttons, the
// furnace and its bread plate, the ash pot and its bowls, the rice pot, the serving plates,
// the raw stores, the refillable food and the trash bin. They go under the scene's
// "Kitchen/Stations" object (made when missing).
void AddKababiStations(engine::Scene& scene);
