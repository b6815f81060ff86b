#pragma once

#include "scenes/TutorialBuilder.h"

namespace engine {
class GameObject;
}

// The menu's and the stage scene's tutorials besides the welcome.
namespace menututorials {

// The welcome's last step: the Tarvashi card's play button, wherever the card lies.
void AddIntroPlayStep(Tutorial* intro, engine::GameObject* stages);

// "Unlock" + stage, for each stage the menu offers for coins or gems: the card's buy button,
// then the price on the unlock popup. `stages` holds the cards ("<Stage>Card"), `unlockPanel`
// is the unlock popup's panel.
void AddUnlockStageTutorials(const tutorialbuilder::Layer& layer, engine::GameObject* stages,
                             engine::GameObject* unlockPanel);

// The stage scene's layer over `canvas` with "KitchenPopup" (the kitchen page's items, one
// chosen, its upgrade) and "Restaurant" (a first restaurant upgrade bought, its time, and
// its end: the timer or the skip, free while the tutorial runs).
void AddStagePageTutorials(engine::GameObject* canvas, engine::GameObject* kitchenPanel,
                           engine::GameObject* restaurantPanel);

} // namespace menututorials
