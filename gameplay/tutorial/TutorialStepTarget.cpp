#include "gameplay/tutorial/TutorialStepTarget.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "gameplay/tutorial/TutorialFingerAnimationController.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialPopup.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "shell/Popup.h"

using namespace engine;

namespace {
// The world point shown at a screen point: the finger converts its points back the same way.
Vector3 WorldAt(Vector2 screen) {
    const Camera* camera = Camera::main();
    return camera ? camera->ScreenToWorldPoint(screen) : Camera::MainView().ScreenToWorldPoint(screen);
}
} // namespace

// Missing this long, the target is not coming.
constexpr int FramesMissingToPass = 2;

void TutorialStepTarget::OnEnable() {
    _framesMissing = 0;
    Place();
}

bool TutorialStepTarget::IsCurrentStep() const {
    TutorialManager* tutorials = TutorialManager::Instance;
    Tutorial* running = tutorials ? tutorials->CurrentTutorial() : nullptr;
    return running && running->CurrentStep() == GetComponent<TutorialStepData>();
}

// A list scrolling under the step, or a popup scaling open, carries its target along.
void TutorialStepTarget::LateUpdate() {
    Rect now;
    auto* rect = GetComponent<RectTransform>();
    if (!_target || !rect) {
        return;
    }
    if (!_target(now)) {
        if (_passWhenMissing && IsCurrentStep() && ++_framesMissing >= FramesMissingToPass) {
            _framesMissing = 0;
            TutorialManager::Instance->AdvanceToTheNextStep();
        }
        return;
    }
    _framesMissing = 0;
    const Vector2 centre = now.Center();
    const float moved = std::abs(centre.x - rect->anchoredPosition.x) + std::abs(centre.y - rect->anchoredPosition.y);
    // A target inside a popup that is still scaling open grows in place.
    const float grown = std::abs(now.width + 2 * _margin - rect->sizeDelta.x) +
                        std::abs(now.height + 2 * _margin - rect->sizeDelta.y);
    if (moved > 1.0f || grown > 1.0f) {
        Place();
        // The finger, already going, follows.
        TutorialManager* tutorials = TutorialManager::Instance;
        auto* step = GetComponent<TutorialStepData>();
        if (grown > 1.0f && IsCurrentStep() && tutorials->_tutorialPopup) {
            // The panel beside it moves too, and brings the finger along.
            tutorials->_tutorialPopup->FollowStep(step);
        } else if (IsCurrentStep() && tutorials->_tutorialPopup &&
            tutorials->_tutorialPopup->_fingerAnimationController && tutorials->_tutorialPopup->_popup &&
            !tutorials->_tutorialPopup->_popup->IsTweening) {
            tutorials->_tutorialPopup->_fingerAnimationController->Initialize(step->FingerAnimationPoints);
        }
    }
}

void TutorialStepTarget::Place() {
    Rect target;
    if (!_target || !_target(target)) {
        return;
    }
    if (auto* rect = GetComponent<RectTransform>()) {
        // The step's parents are stretched over the whole screen.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 0};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = target.Center();
        rect->sizeDelta = {target.width + 2 * _margin, target.height + 2 * _margin};
    }
    auto* step = GetComponent<TutorialStepData>();
    if (!step) {
        return;
    }
    step->FingerAnimationPoints.clear();
    if (!_showFinger) {
        return;
    }
    step->FingerAnimationPoints.push_back(WorldAt(target.Center()));
    Rect to;
    if (_dragTo && _dragTo(to)) {
        step->FingerAnimationPoints.push_back(WorldAt(to.Center()));
    }
}
