#pragma once

namespace engine {
class Scene;
}

// Creates the server connection's objects in the start-up scene: the connection manager
// with its address probes, the internet check, the login and the location check, on one
// object that lives across scene changes. Addresses and waits come from NetworkSettings.
void AddNetworkObjects(engine::Scene& scene);
