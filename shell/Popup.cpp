/*
 * Opens and closes a popup with scale and fade tweens that run side by side. Opening sets the
 * start values, shows the root and animates to full size; closing animates back and hides the root
 * only at the end. Closing then restores the full-size values, so the variants without tweening
 * need not set them. Between Start and OnDestroy the popup is registered for the back button.
 */
#include "shell/Popup.h"

#include "engine/Canvas.h"
#include "engine/Tweens.h"
#include "shell/BackButtonManager.h"

using namespace engine;

namespace {
// The last argument ties the tween to the group, the key by which KillTweens stops it.
ValueTween<float>& FadeGroup(CanvasGroup& group, float to, float duration) {
    return Tweens::To([&group] { return group.alpha; }, [&group](const float& v) { group.alpha = v; }, to, duration,
                      &group);
}
// Tied to the image in the same way; only the alpha is animated.
ValueTween<float>& FadeImage(Image& image, float to, float duration) {
    return Tweens::ToAlpha([&image] { return image.color; }, [&image](const Color& c) { image.color = c; }, to,
                           duration, &image);
}
} // namespace

void Popup::Start() { BackButtonManager::RegisterPopup(this); }

void Popup::OnDestroy() { BackButtonManager::UnregisterPopup(this); }

void Popup::KillTweens() {
    if (_rectTransform) {
        Tweens::Kill(&_rectTransform->gameObject());
    }
    if (_canvasGroup) {
        Tweens::Kill(_canvasGroup.get());
    }
    if (_overlayImage) {
        Tweens::Kill(_overlayImage.get());
    }
}

void Popup::EnablePopup() {
    IsTweening = true;
    _closing = false;
    // A fade-out still running would end by hiding the root, closing a popup that was just
    // reopened.
    KillTweens();
    if (_rectTransform) {
        // The start values are set before the root is shown, so it does not appear at full size
        // first.
        _rectTransform->transform().localScale = _disabledPopupScale;
    }
    if (_canvasGroup) {
        _canvasGroup->alpha = 0;
    }
    if (_overlayImage) {
        _overlayImage->color = Color{0, 0, 0, 0};
    }
    if (_popupObject) {
        _popupObject->SetActive(true);
    }
    Ref<Popup> self(this);
    if (_rectTransform) {
        Tweens::Scale(_rectTransform->transform(), Vector3::One(), _tweeningTime)
            .SetEase(Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([self] {
                if (self) {
                    self->IsTweening = false;
                }
            });
    } else {
        // Without a panel there is no scale tween whose end would clear the flag.
        IsTweening = false;
    }
    if (_canvasGroup) {
        FadeGroup(*_canvasGroup, 1, _tweeningTime).SetEase(Ease::Linear).SetUpdate(true);
    }
    if (_overlayImage) {
        FadeImage(*_overlayImage, _enabledOverlayColor.a, _tweeningTime).SetUpdate(true);
    }
}

void Popup::DisablePopup() {
    IsTweening = true;
    _closing = true;
    Ref<Popup> self(this);
    if (_rectTransform) {
        Ref<RectTransform> rect = _rectTransform;
        Tweens::Scale(_rectTransform->transform(), _disabledPopupScale, _tweeningTime)
            .SetEase(Ease::InBack)
            .SetUpdate(true)
            .OnComplete([rect] {
                if (rect) {
                    // Back to full size for the next opening, which may be one without tweening.
                    rect->transform().localScale = Vector3::One();
                }
            });
    }
    // Ends the closing: hides the root first, then restores the alpha, so the panel does not flash
    // up again.
    auto closed = [self] {
        if (!self) {
            return;
        }
        if (self->_popupObject) {
            self->_popupObject->SetActive(false);
        }
        if (self->_canvasGroup) {
            self->_canvasGroup->alpha = 1;
        }
        self->IsTweening = false;
        self->_closing = false;
    };
    if (_canvasGroup) {
        FadeGroup(*_canvasGroup, 0, _tweeningTime).SetEase(Ease::Linear).SetUpdate(true).OnComplete(closed);
    } else {
        // With no group to fade, a timer of the same 0.4 s ends the closing, in step with the
        // scale tween.
        Tweens::DelayedCall(_tweeningTime, closed, true).SetTarget(this);
    }
    if (_overlayImage) {
        Ref<Image> overlay = _overlayImage;
        FadeImage(*_overlayImage, 0, _tweeningTime).SetUpdate(true).OnComplete([overlay] {
            if (overlay) {
                // The fade left alpha 0; the next opening without tweening needs the dimming
                // colour in place.
                overlay->color = _enabledOverlayColor;
            }
        });
    }
}

void Popup::EnablePopupWithoutTweening() {
    if (_popupObject) {
        _popupObject->SetActive(true);
    }
    IsTweening = false;
    _closing = false;
}

void Popup::DisablePopupWithoutTweening() {
    if (_popupObject) {
        _popupObject->SetActive(false);
    }
    IsTweening = false;
    _closing = false;
}

// During the closing animation the root is still active, so a call then does nothing; IsClosing
// tells the two states apart.
void Popup::EnablePopupIfNotActive() {
    if (!IsActive()) {
        EnablePopup();
    }
}

// Also false when the root is active itself but sits under an inactive parent.
bool Popup::IsActive() const { return _popupObject && _popupObject->activeInHierarchy(); }

// A popup with no root or no canvas ranks as 0.
int Popup::CanvasOrder() const {
    if (_popupObject) {
        if (auto* canvas = _popupObject->GetComponent<Canvas>()) {
            return canvas->sortingOrder;
        }
    }
    return 0;
}

// Runs the same handlers as a tap on the popup's back button; a popup without one ignores the key.
void Popup::OnBackButtonClick() {
    if (_backButton) {
        _backButton->onClick.Invoke();
    }
}

void Popup::EnableBobbingThenDisable(engine::RectTransform* panel, float height, float seconds,
                                     std::function<void()> onComplete) {
    EnablePopup();
    engine::Ref<Popup> self(this);
    // The callback runs before the closing starts, and runs even if the popup has been destroyed
    // by then.
    auto finished = [self, onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
        if (self) {
            self->DisablePopup();
        }
    };
    if (!panel) {
        finished();
        return;
    }
    // Two yoyo loops make one trip up and one back: from y 100 with height 20 the panel goes to
    // 120 and returns to 100.
    engine::Tweens::AnchorPosY(*panel, panel->anchoredPosition.y + height, seconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete(finished);
}
