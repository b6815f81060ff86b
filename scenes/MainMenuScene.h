#pragma once

namespace engine {
class Scene;
}

// The main menu: the header, the four stage cards over the sky, the login rewards, the
// leaderboard and profile, the festival, the shop and ads, and the bottom bar with the
// achievements, the settings and the language switch; with the scene's sound manager,
// back-key manager and toast.
void BuildMainMenuScene(engine::Scene& scene);
