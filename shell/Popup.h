#pragma once
#include <functional>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

// The opening and closing of a popup: its root object (active = open) carries the canvas
// whose sorting order ranks it for the back key; the panel scales, its canvas group fades
// and the full-screen overlay dims what is behind. All on unscaled time, so popups animate
// while the game is paused.
class Popup : public engine::Component {
public:
    static constexpr float _tweeningTime = 0.4f;
    static constexpr engine::Vector3 _disabledPopupScale{0.5f, 0.5f, 1};
    static constexpr engine::Color _enabledOverlayColor{0, 0, 0, 0.6f};

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _popupObject;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Image> _overlayImage;
    engine::Ref<engine::Button> _backButton;

    bool IsTweening = false;

    void EnablePopup();
    void DisablePopup();
    void EnablePopupWithoutTweening();
    void DisablePopupWithoutTweening();
    void EnablePopupIfNotActive();
    bool IsActive() const;
    // True from DisablePopup until the root is closed (or opened again).
    bool IsClosing() const { return _closing; }
    int CanvasOrder() const;
    void OnBackButtonClick();
    // Opens the popup, moves `panel` up by `height` and back down in 2 x `seconds` (a start
    // popup's bob), then runs `onComplete` and closes the popup. Without a panel the bob is
    // left out.
    void EnableBobbingThenDisable(engine::RectTransform* panel, float height, float seconds,
                                  std::function<void()> onComplete);

private:
    void Start() override;
    void OnDestroy() override;
    void KillTweens();
    bool _closing = false;
};
