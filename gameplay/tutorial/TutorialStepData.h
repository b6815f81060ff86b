#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "gameplay/tutorial/GameEventToAdvanceTutorial.h"
#include "gameplay/tutorial/GameEventToBacktrackTutorial.h"
#include "gameplay/tutorial/TutorialPanelPointingDirection.h"

// One step of a tutorial. Its object (with the step's highlight areas and click
// handlers) is active only while it is the current step.
class TutorialStepData : public engine::Component {
public:
    void Enable();
    void Disable();

    // Set by the scene builder.
    std::string TextKey;  // empty: no panel for this step
    TutorialPanelPointingDirection PanelPointingDirection = TutorialPanelPointingDirection::None;
    bool HideDarkBG = false;
    GameEventToAdvanceTutorial GameEventToAdvance = GameEventToAdvanceTutorial::None;
    std::string ApplianceToAdvance;  // empty: the event of any appliance advances
    GameEventToBacktrackTutorial GameEventToBacktrack = GameEventToBacktrackTutorial::None;
    // World positions: none = no finger, one = a tap there, two or more = a drag from the
    // first to the second.
    std::vector<engine::Vector3> FingerAnimationPoints;
};
