#pragma once

namespace engine {
class GameObject;
}

// The menu's login rewards and social corner: the daily calendar, the leaderboard, the
// profile with its avatar button, the reward code, the social buttons, the rate-us popup
// and the tip line, on the menu's canvas; their managers on `managers`.
void BuildMenuRewards(engine::GameObject* canvas, engine::GameObject* managers);
