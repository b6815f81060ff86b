#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "gameplay/tutorial/GameEventToAdvanceTutorial.h"
#include "gameplay/tutorial/TutorialPanelPointingDirection.h"
#include "gameplay/tutorial/TutorialStepTarget.h"

class Tutorial;
class TutorialManager;
class TutorialStepData;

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

// How a step pointing at something is passed.
enum class StepKind {
    Tap,        // a tap anywhere goes on; nothing under it is pressed
    Highlight,  // the tap on the target reaches it, then goes on
    Drag,       // the whole screen is free; the finger drags from the target
    Wait,       // nothing can be pressed; a game event goes on
};
// A step kept over what `target` finds, its panel on the side `direction` points from, its
// finger on the target (a drag to what `dragTo` finds, for a drag). The panel does not dim
// the screen, so the target stays in sight.
TutorialStepData* AddPointingStep(Tutorial* tutorial, StepKind kind, TutorialStepTarget::Finder target,
                                  TutorialPanelPointingDirection direction, TutorialStepTarget::Finder dragTo = {});
// A step of `kind` that waits for `gameEvent` (from the appliance named, when given).
TutorialStepData* AddEventStep(Tutorial* tutorial, StepKind kind, TutorialStepTarget::Finder target,
                               TutorialPanelPointingDirection direction, GameEventToAdvanceTutorial gameEvent,
                               const std::string& appliance = "", TutorialStepTarget::Finder dragTo = {});

// Finders: a control on a canvas, where it is on the screen while it is shown; an object
// of the world of `worldSize` units, where the camera shows it while it is shown.
TutorialStepTarget::Finder ControlOf(engine::GameObject* control);
TutorialStepTarget::Finder WorldObject(engine::GameObject* object, engine::Vector2 worldSize);

// A tutorial of one tap step.
Tutorial* BuildTapTutorial(engine::GameObject* list, const std::string& id, int gameplayLevel);

} // namespace tutorialbuilder
