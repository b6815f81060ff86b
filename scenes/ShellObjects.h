#pragma once

namespace engine {
class GameObject;
class Scene;
}
class RewardPopup;

// Creates the shell's objects that live across scene changes (the app-wide dialog, the
// support popup, ...) in the start-up scene.
void AddShellObjects(engine::Scene& scene);

// The reward popup (its own canvas of order 50) under `parent`.
RewardPopup* AddRewardPopup(engine::GameObject* parent);
