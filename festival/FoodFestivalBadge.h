#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"

// The festival's button on the main menu: hidden while no event runs, greyed and still
// while the player is not in it (its click tells why), coloured and bobbing while a
// festival is held (its click opens the menu).
class FoodFestivalBadge : public engine::Component {
public:
    static constexpr float IdleScale = 1.08f;
    static constexpr float IdleSeconds = 0.6f;

    void Initialize(std::function<void()> onBadgeClickAction);
    void OnBadgeClick();

    bool IsPlayerInTheEvent() const { return _isPlayerInTheEvent; }
    bool IsAnimating() const { return _idleTween.IsActive(); }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _badgeObject;
    engine::Ref<engine::RectTransform> _animatedRect;
    engine::Ref<engine::Image> _image;
    // The badge's look while the player is not in the event.
    engine::Color _grayScaleMaterial{0.55f, 0.55f, 0.55f, 1};
    engine::Color _normalMaterial = engine::Color::White();

private:
    void OnDestroy() override;
    void SetAnimation(bool enabled);

    bool _isPlayerInTheEvent = false;
    std::function<void()> _onBadgeClickAction;
    engine::TweenHandle _idleTween;
};
