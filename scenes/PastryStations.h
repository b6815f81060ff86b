#pragma once

namespace engine {
class Scene;
}

// Places and wires the Pastry kitchen in a level scene: the ovens, the trays with their
// molds and baked cakes and cupcakes, the mold buttons, the raw stores, the refillable tea
// and the trash bin, under the scene's "Kitchen/Stations" object.
void AddPastryStations(engine::Scene& scene);
