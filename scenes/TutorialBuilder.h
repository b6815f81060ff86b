#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

class Tutorial;
class TutorialManager;

namespace tutorialbuilder {

// A scene's tutorial layer over `canvas`: the manager with its blocker, panel and finger.
// The scene adds its tutorials under `list`.
struct Layer {
    TutorialManager* manager = nullptr;
    engine::GameObject* list = nullptr;
};
Layer BuildLayer(engine::GameObject* canvas);

// A tutorial without steps yet; the last step added is its done step.
Tutorial* MakeTutorial(engine::GameObject* list, const std::string& id, int gameplayLevel);
// A step that a tap anywhere on the screen advances; its text is "tutorial_<id>_step_<n>".
void AddTapStep(Tutorial* tutorial);
// A step over one control (`size` at `position` on the canvas): the tap there reaches the
// control and then advances; the panel points down at it.
void AddHighlightStep(Tutorial* tutorial, engine::Vector2 position, engine::Vector2 size);

// A tutorial of one tap step.
Tutorial* BuildTapTutorial(engine::GameObject* list, const std::string& id, int gameplayLevel);

} // namespace tutorialbuilder
