#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

class TutorialStepData;

// Keeps a step's object over what the step points at, on the screen, while the step is
// shown: the panel is placed beside it, a highlight hole lies over it, and the finger taps
// it or drags from it to `_dragTo`. What it points at may move (a scrolled list, a plate
// that fills) or be found only when the step comes (the customer who ordered).
class TutorialStepTarget : public engine::Component {
public:
    // The screen rectangle of the target now; false while there is none (the step stays
    // where it was and the finger rests).
    using Finder = std::function<bool(engine::Rect&)>;

    Finder _target;
    // Where the finger's drag ends; empty: the finger taps the target.
    Finder _dragTo;
    bool _showFinger = true;
    // Room kept around the target on every side, so that the panel's arrow beside the step
    // stops short of it.
    float _margin = 0;
    // The step goes on by itself while its target is not there (what it points at never
    // came, say a purchase the player could not pay for).
    bool _passWhenMissing = false;

    // Moves the step over its target and gives the step its finger points.
    void Place();

private:
    void OnEnable() override;
    void LateUpdate() override;
    bool IsCurrentStep() const;

    int _framesMissing = 0;
};
