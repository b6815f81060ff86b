#pragma once

namespace engine {
class Scene;
}

// Creates the shell's objects that live across scene changes (the app-wide dialog, the
// support popup, ...) in the start-up scene.
void AddShellObjects(engine::Scene& scene);
