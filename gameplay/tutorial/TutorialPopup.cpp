/*
 * Fills the tutorial panel for a step and moves it beside what the step points at. Initialize sets
 * the text, dimming and arrow at once, then leaves the finger and the panel's position to the
 * PlaceWhenOpen coroutine, which waits for the popup's tween to end. FollowStep reruns only that
 * coroutine when the target changes. Both stop the earlier coroutine first, so one placement at a
 * time is pending. PanelPositionFor does the geometry and changes nothing on the panel.
 */
#include "gameplay/tutorial/TutorialPopup.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/RectTransformUtility.h"
#include "engine/Tweens.h"
#include "shell/Extensions.h"

using namespace engine;

void TutorialPopup::Initialize(TutorialStepData* step) {
    if (!step || step->TextKey.empty()) {
        // A placement still waiting for the popup would otherwise start the finger again after the
        // panel was told to close.
        StopAllCoroutines();
        if (_fingerAnimationController) {
            _fingerAnimationController->Initialize({});
        }
        if (_darkBG) {
            _darkBG->SetActive(false);
        }
        if (_popup) {
            _popup->DisablePopup();
        }
        return;
    }
    if (_textLocalize) {
        _textLocalize->SetKey(step->TextKey);
    }
    if (_darkBG) {
        _darkBG->SetActive(!step->HideDarkBG);
    }
    for (auto& arrow : _arrowObjects) {
        if (arrow) {
            arrow->SetActive(false);
        }
    }
    // The enum starts at None = 0, so the index is one less: Left (1) lights arrow 0, UpLeft (6)
    // arrow 5, and None gives -1, which leaves every arrow off.
    const int arrowIndex = static_cast<int>(step->PanelPointingDirection) - 1;
    if (arrowIndex >= 0 && arrowIndex < static_cast<int>(_arrowObjects.size()) && _arrowObjects[arrowIndex]) {
        _arrowObjects[static_cast<size_t>(arrowIndex)]->SetActive(true);
    }
    if (_popup) {
        // A tutorial that starts as the last one's panel closes opens it again.
        if (_popup->IsClosing()) {
            _popup->EnablePopup();
        } else {
            _popup->EnablePopupIfNotActive();
        }
    }
    StopAllCoroutines();
    if (gameObject().activeInHierarchy()) {
        StartCoroutine(PlaceWhenOpen(step));
    }
}

void TutorialPopup::FollowStep(TutorialStepData* step) {
    if (!step || !gameObject().activeInHierarchy()) {
        return;
    }
    StopAllCoroutines();
    StartCoroutine(PlaceWhenOpen(step));
}

// The step is held as a Ref and tested again after the wait, because it may be gone by the time
// the popup has stopped tweening.
Routine TutorialPopup::PlaceWhenOpen(Ref<TutorialStepData> step) {
    co_await WaitUntil{[this] { return !_popup || !_popup->IsTweening; }};
    if (!step) {
        co_return;
    }
    if (_fingerAnimationController) {
        _fingerAnimationController->Initialize(step->FingerAnimationPoints);
    }
    if (_rectTransform) {
        float arrowShift = 0;
        const Vector2 place = PanelPositionFor(*step, &arrowShift);
        // The arrows' x is read before any shift is applied and then kept; reading it again on
        // later steps would add one shift on top of another.
        if (_arrowBaseX.size() != _arrowObjects.size()) {
            _arrowBaseX.clear();
            for (auto& arrow : _arrowObjects) {
                const auto* rt = arrow ? arrow->GetComponent<RectTransform>() : nullptr;
                _arrowBaseX.push_back(rt ? rt->anchoredPosition.x : 0);
            }
        }
        for (size_t i = 0; i < _arrowObjects.size(); ++i) {
            // Hidden arrows go back to their own x, so a shift from an earlier step does not
            // linger when they are next shown.
            if (auto* rt = _arrowObjects[i] ? _arrowObjects[i]->GetComponent<RectTransform>() : nullptr) {
                rt->anchoredPosition.x = _arrowBaseX[i] + (_arrowObjects[i]->activeSelf() ? arrowShift : 0);
            }
        }
        Tweens::Kill(_rectTransform.get());  // a move to the step's last place
        Tweens::AnchorPos(*_rectTransform, place, MoveSeconds).SetEase(Ease::InOutQuad);
    }
}

Vector2 TutorialPopup::PanelPositionFor(const TutorialStepData& step, float* arrowShift) const {
    if (arrowShift) {
        *arrowShift = 0;
    }
    if (!_rectTransform) {
        return {};
    }
    // A step laid out on a canvas has its place on the screen, not in the world.
    const auto* stepRect = step.GetComponent<RectTransform>();
    // The canvas point comes out relative to the panel itself; adding the panel's anchoredPosition
    // carries it into the parent's space.
    const Vector2 p = stepRect ? RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                     *_rectTransform, stepRect->screenRect().Center(), Camera::main()) +
                                     _rectTransform->anchoredPosition
                               : Extensions::ConvertPositionToLocalPointInRectangle(*_rectTransform, step.transform().position());
    const Vector3 scale = step.transform().localScale;
    const float sx = stepRect ? stepRect->screenRect().width / 2 : scale.x * StepHalfSizePerScale;
    const float sy = stepRect ? stepRect->screenRect().height / 2 : scale.y * StepHalfSizePerScale;
    const Rect box = _rectTransform->rect();
    const float w = box.width;
    const float h = box.height;
    Vector2 place{0, 0};
    // The panel's centre is offset by half the step plus half the panel. For Left with p = (100,
    // 50), sx = 30 and w = 400, the place is (330, 90).
    switch (step.PanelPointingDirection) {
    case TutorialPanelPointingDirection::Left: place = {p.x + sx + w / 2, p.y + SideArrowRaise}; break;
    case TutorialPanelPointingDirection::Down: place = {p.x, p.y + sy + h / 2}; break;
    case TutorialPanelPointingDirection::Right: place = {p.x - w / 2 - sx, p.y + SideArrowRaise}; break;
    case TutorialPanelPointingDirection::Up: place = {p.x, p.y - h / 2 - sy}; break;
    case TutorialPanelPointingDirection::DownRight: place = {p.x - w / 2 - sx, p.y + h / 2 + sy}; break;
    case TutorialPanelPointingDirection::UpLeft: place = {p.x + sx + w / 2, p.y - UpLeftRaiseShare * h - sy}; break;
    case TutorialPanelPointingDirection::None: return {0, 0};
    }
    // A control near the screen's side would push the panel past it: the panel stays inside its
    // parent, and an arrow under or over it moves along it to keep pointing at the control.
    const GameObject* parent = _rectTransform->gameObject().parent();
    const auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // The panel must be narrower than its parent, or the limit would not be positive and
    // std::clamp could get reversed bounds. With a parent of 1000 and a panel of 400 the limit is
    // 300: a place at x = 380 becomes 300, and an Up or Down arrow shifts by 80.
    if (stepRect && parentRect && parentRect->rect().width > w) {
        const float limit = (parentRect->rect().width - w) / 2;
        const float clamped = std::clamp(place.x, -limit, limit);
        const bool arrowAlongX = step.PanelPointingDirection == TutorialPanelPointingDirection::Down ||
                                 step.PanelPointingDirection == TutorialPanelPointingDirection::Up;
        if (arrowShift && arrowAlongX) {
            *arrowShift = place.x - clamped;
        }
        place.x = clamped;
    }
    return place;
}

void TutorialPopup::OnDisable() {
    // The next move then starts from the centre and not from the last step's place.
    if (_rectTransform) {
        _rectTransform->anchoredPosition = {0, 0};
    }
}
