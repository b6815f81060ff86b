#include "gameplay/tutorial/TutorialPopup.h"

#include "engine/Camera.h"
#include "engine/RectTransformUtility.h"
#include "engine/Tweens.h"
#include "shell/Extensions.h"

using namespace engine;

void TutorialPopup::Initialize(TutorialStepData* step) {
    if (!step || step->TextKey.empty()) {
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
    const int arrowIndex = static_cast<int>(step->PanelPointingDirection) - 1;
    if (arrowIndex >= 0 && arrowIndex < static_cast<int>(_arrowObjects.size()) && _arrowObjects[arrowIndex]) {
        _arrowObjects[static_cast<size_t>(arrowIndex)]->SetActive(true);
    }
    if (_popup) {
        _popup->EnablePopupIfNotActive();
    }
    StopAllCoroutines();
    if (gameObject().activeInHierarchy()) {
        StartCoroutine(PlaceWhenOpen(step));
    }
}

Routine TutorialPopup::PlaceWhenOpen(Ref<TutorialStepData> step) {
    co_await WaitUntil{[this] { return !_popup || !_popup->IsTweening; }};
    if (!step) {
        co_return;
    }
    if (_fingerAnimationController) {
        _fingerAnimationController->Initialize(step->FingerAnimationPoints);
    }
    if (_rectTransform) {
        Tweens::AnchorPos(*_rectTransform, PanelPositionFor(*step), MoveSeconds).SetEase(Ease::InOutQuad);
    }
}

Vector2 TutorialPopup::PanelPositionFor(const TutorialStepData& step) const {
    if (!_rectTransform) {
        return {};
    }
    // A step laid out on a canvas has its place on the screen, not in the world.
    const auto* stepRect = step.GetComponent<RectTransform>();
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
    switch (step.PanelPointingDirection) {
    case TutorialPanelPointingDirection::Left: return {p.x + sx + w / 2, p.y + SideArrowRaise};
    case TutorialPanelPointingDirection::Down: return {p.x, p.y + sy + h / 2};
    case TutorialPanelPointingDirection::Right: return {p.x - w / 2 - sx, p.y + SideArrowRaise};
    case TutorialPanelPointingDirection::Up: return {p.x, p.y - h / 2 - sy};
    case TutorialPanelPointingDirection::DownRight: return {p.x - w / 2 - sx, p.y + h / 2 + sy};
    case TutorialPanelPointingDirection::UpLeft: return {p.x + sx + w / 2, p.y - UpLeftRaiseShare * h - sy};
    case TutorialPanelPointingDirection::None: break;
    }
    return {0, 0};
}

void TutorialPopup::OnDisable() {
    if (_rectTransform) {
        _rectTransform->anchoredPosition = {0, 0};
    }
}
