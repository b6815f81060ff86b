#pragma once
#include "engine/GameObject.h"
#include "engine/Scene.h"

// The shop of the "MainMenu" scene: its paged popup with the pack cards, the bundle and
// success popups, the purchase overlay, the no-internet popup, the header's shop buttons, the
// store listeners, the Zarinpal payment and the store's own payment card.
// The header gets the shop's buttons.
void BuildShop(engine::GameObject* header);
// The Google Play listener, which lives from the start-up scene on.
void AddStoreServices(engine::Scene& scene);
