#pragma once

namespace engine {
class Scene;
}

// The placeholder main menu: buttons that open the app-wide dialog, the quit question, the
// settings and a reward, and switch the language; with the scene's sound manager, back-key
// manager and toast.
void BuildMainMenuScene(engine::Scene& scene);
