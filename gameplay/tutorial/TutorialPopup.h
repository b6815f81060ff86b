#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "gameplay/tutorial/TutorialFingerAnimationController.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"

// The tutorial's text panel: the step's text beside what it points at, with an arrow, the
// dimming behind and the finger. Lives on the panel's own object.
class TutorialPopup : public engine::Component {
public:
    static constexpr float MoveSeconds = 0.5f;
    // Half the size of a step's highlight per unit of its scale.
    static constexpr float StepHalfSizePerScale = 60 * 0.5f;
    static constexpr float SideArrowRaise = 40;
    static constexpr float UpLeftRaiseShare = 0.2f;

    // Shows the step's panel, or closes the panel for none or a step without text.
    void Initialize(TutorialStepData* step);
    // Places the panel again beside its step, whose target has grown or shrunk.
    void FollowStep(TutorialStepData* step);
    // Where the panel goes for the step (in the panel's parent space). A panel beside a
    // control on a canvas is kept inside its parent; `arrowShift`, when given, receives how far
    // its arrow must move along the panel to point at the control still.
    engine::Vector2 PanelPositionFor(const TutorialStepData& step, float* arrowShift = nullptr) const;

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<LocalizeRtlText> _textLocalize;
    engine::Ref<engine::GameObject> _darkBG;
    engine::Ref<TutorialFingerAnimationController> _fingerAnimationController;
    // In the order Left, Down, Right, Up, DownRight, UpLeft.
    std::vector<engine::Ref<engine::GameObject>> _arrowObjects;

private:
    void OnDisable() override;
    // The arrows' own places on the panel, taken the first time a step is shown.
    std::vector<float> _arrowBaseX;
    engine::Routine PlaceWhenOpen(engine::Ref<TutorialStepData> step);
};
