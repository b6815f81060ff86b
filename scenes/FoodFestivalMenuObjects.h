#pragma once
#include "engine/Math.h"

namespace engine {
class GameObject;
}
namespace tutorialbuilder {
struct Layer;
}

// The food festival in the main menu: its badge on the menu's canvas, the event's start
// popup, the festival menu (dish rows, the make-dish screen with its pot, the story
// dialogues), the help popup and the refrigerator; the manager on `managers`.
void BuildFoodFestivalMenuObjects(engine::GameObject* canvas, engine::GameObject* managers,
                                  engine::Vector2 badgePosition);

// The festival menu's first-opening tutorial, in the menu's tutorial layer.
void AddFoodFestivalIntroTutorial(const tutorialbuilder::Layer& layer);
