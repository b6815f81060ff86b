#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
}
class InMenuAdManager;

// The ad layer's objects: the scene's rewarded-ad manager and the interstitial manager that
// lives for the process (added once), the full-screen card an ad plays on in the window, and
// the menu's video-ad section with its billboard.
void AddAdObjects();
// The card every ad network's stand-in plays its ads on (the window's runs; headless runs
// end ads as the tests script them).
void UseAdCard(float adSeconds);
// The shop's video-ad section, under `parent` at `position`.
InMenuAdManager* BuildInMenuAd(engine::GameObject* parent, engine::Vector2 position);
