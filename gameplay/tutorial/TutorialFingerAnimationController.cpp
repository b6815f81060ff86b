/*
 * Plays a looping hand hint: a press in place for one point, a press and drag for two. Each call
 * first stops the old animation and resets scale and colour, so it can be called again at any
 * time; an empty list hides the hint.
 */
#include "gameplay/tutorial/TutorialFingerAnimationController.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "shell/Extensions.h"

using namespace engine;

Tween& TutorialFingerAnimationController::FingerTipAlphaTo(float alpha, float duration) {
    Image& tip = *_fingerTipImage;
    // The image is passed as the tween's target, which lets Initialize kill this tween through the
    // same pointer.
    return Tweens::ToAlpha([&tip] { return tip.color; }, [&tip](const Color& c) { tip.color = c; }, alpha,
                           duration, &tip);
}

void TutorialFingerAnimationController::Initialize(const std::vector<Vector3>& points) {
    _activeSequence.Kill();
    if (_handRectTransform) {
        Tweens::Kill(&_handRectTransform->gameObject());
        _handRectTransform->transform().localScale = Vector3::One();
    }
    if (_fingerTipImage) {
        Tweens::Kill(_fingerTipImage.get());
        _fingerTipImage->color = _transparentColor;
    }
    // Has to come before the sequence is built, since the hand and the fingertip are dereferenced
    // without a check from here on.
    if (points.empty() || !_handRectTransform || !_fingerTipImage) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    RectTransform& hand = *_handRectTransform;
    const Vector2 a = Extensions::ConvertPositionToLocalPointInRectangle(hand, points[0]);
    hand.anchoredPosition = a;

    Sequence& sequence = Tweens::NewSequence();
    if (points.size() == 1) {
        // One round lasts 1.5 seconds: a 0.5 second press with the fingertip fading in alongside,
        // then a 1 second hold.
        sequence.Append(Tweens::Scale(hand.transform(), PressedScale, 0.5f).SetEase(Ease::InOutElastic));
        sequence.Insert(0, FingerTipAlphaTo(1, 0.5f).SetEase(Ease::InOutElastic));
        sequence.AppendInterval(1.0f);
    } else {
        // Points after the second are ignored.
        const Vector2 b = Extensions::ConvertPositionToLocalPointInRectangle(hand, points[1]);
        sequence.Append(Tweens::Scale(hand.transform(), PressedScale, 0.5f));
        // Starts at 0.2 and runs 0.3 seconds, so the fingertip is fully visible at 0.5, just as
        // the press ends and the drag begins.
        sequence.Insert(0.2f, FingerTipAlphaTo(1, 0.3f));
        sequence.Append(Tweens::AnchorPos(hand, b, 1.0f).SetEase(Ease::InOutCubic));
        sequence.AppendInterval(1.0f);
    }
    sequence.SetLoops(-1, LoopType::Restart);
    _activeSequence = sequence;
}
