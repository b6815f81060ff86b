#pragma once

namespace engine {
class GameObject;
class Scene;
}
class InGameNotificationManager;
class RewardPopup;

// Creates the shell's objects that live across scene changes (the app-wide dialog, the
// support popup, ...) in the start-up scene.
void AddShellObjects(engine::Scene& scene);

// The reward popup (its own canvas of order 50) under `parent`.
RewardPopup* AddRewardPopup(engine::GameObject* parent);
// The toast: its manager on `managers`, its panel on a canvas of order 200 under `canvas`.
InGameNotificationManager* AddToast(engine::GameObject* managers, engine::GameObject* canvas);
